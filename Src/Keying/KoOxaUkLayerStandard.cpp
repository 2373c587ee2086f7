/*
 * Owns the component and descriptive fields of a layer standard and keeps the links between them
 * valid. Descriptive fields name components by index, and the description list names descriptive
 * fields by index, so each insertion or deletion here tells the side that holds the indices.
 * Loading, saving and copying share one stored form: Serialize wraps serializeForm and turns a
 * damaged archive into an empty standard with a flag and a message. After a load the keys of the
 * description trees are brought in line with the delimiters of the components.
 */
#include "Keying/KoOxaUkLayerStandard.h"

#include "Keying/OxaLayerStandardAudit.h"

#include "Utils/OxauDialogs.h"
#include "db/KoDbHostApplicationServices.h"
#include "win/CException.h"

#include <utility>

namespace {

constexpr unsigned int kDefaultFieldNameString = 11715;
constexpr unsigned int kLastDescriptiveFieldString = 11750;
constexpr unsigned int kDamagedStandardString = 11743;
constexpr unsigned int kAuditSummaryString = 11800;
// Yes and No with the warning icon.
constexpr unsigned int kAuditDialogFlags = 52;

// A counted list of fields, each behind its schema; the list owns what it has read so far.
template <class Field>
void loadFields(CArchive& ar, std::vector<Field*>& fields, std::size_t smallestForm)
{
    // Appends to the list, so the caller empties it first. The count is read with the smallest
    // size an element can take.
    const std::size_t n = ar.ReadCount(smallestForm);
    for (std::size_t i = 0; i < n; ++i) {
        UINT schema = 0;
        ar >> schema;
        auto* field = new Field();
        // Entered in the list before it is read, so that init() frees it if the read throws.
        fields.push_back(field);
        // The element's Serialize finds its version here; a descriptive field passes it on to its
        // tree.
        ar.SetObjectSchema(schema);
        field->Serialize(ar);
    }
}

// One counter for all standards, raised by each setName, including the one made during a load or a
// copy. A caller that keeps the last value can tell that some name may have changed.
unsigned long& renames()
{
    static unsigned long count = 0;
    return count;
}

} // namespace

KoDbDatabase* oxalayer::workingDatabase()
{
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

// Starts with one component and one descriptive field of the same name, as the delete methods do
// not go below one of either. The descriptive field has no sub-fields yet.
KoOxaUkLayerStandard::KoOxaUkLayerStandard(KoDbDatabase* db) : m_db(db ? db : oxalayer::workingDatabase())
{
    const OxaRmCString name = oxalayer::moduleString(kDefaultFieldNameString);
    auto* component = new KoOxaUkLayerComponentField();
    component->setName(name);
    m_components.push_back(component);
    auto* descriptive = new KoOxaUkLayerDescriptiveField();
    descriptive->setName(name);
    m_descriptives.push_back(descriptive);
}

KoOxaUkLayerStandard::KoOxaUkLayerStandard(const KoOxaUkLayerStandard& other) : CObject(other), m_db(other.m_db)
{
    copyFrom(other);
}

KoOxaUkLayerStandard& KoOxaUkLayerStandard::operator=(const KoOxaUkLayerStandard& other)
{
    // The target stays bound to its own drawing.
    if (this != &other)
        copyFrom(other);
    return *this;
}

KoOxaUkLayerStandard::~KoOxaUkLayerStandard() { init(); }

// Copies by storing the other standard in memory and loading it here, so exactly what the stored
// form holds is copied, and the old fields are replaced as in any load. Fields are new objects;
// pointers to the old ones are no longer valid.
void KoOxaUkLayerStandard::copyFrom(const KoOxaUkLayerStandard& other)
{
    CMemFile memory(8192);
    {
        CArchive out(&memory, CArchive::store);
        const_cast<KoOxaUkLayerStandard&>(other).Serialize(out);
        // Closing writes out what the archive still buffers; the load below reads the memory file
        // from its start and needs all of it.
        out.Close();
    }
    memory.SeekToBegin();
    CArchive in(&memory, CArchive::load);
    Serialize(in);
    in.Close();
}

void KoOxaUkLayerStandard::setName(const wchar_t* name)
{
    m_name = name ? name : L"";
    ++renames();
}

unsigned long KoOxaUkLayerStandard::nameGeneration() { return renames(); }

// Null for an index out of range. The callers count on this for sub-fields whose component does
// not exist and skip them.
KoOxaUkLayerComponentField* KoOxaUkLayerStandard::componentField(int i)
{
    return i >= 0 && i < numComponentFields() ? m_components[static_cast<size_t>(i)] : nullptr;
}

const KoOxaUkLayerComponentField* KoOxaUkLayerStandard::componentField(int i) const
{
    return i >= 0 && i < numComponentFields() ? m_components[static_cast<size_t>(i)] : nullptr;
}

KoOxaUkLayerDescriptiveField* KoOxaUkLayerStandard::descriptiveField(int i)
{
    return i >= 0 && i < numDescriptiveFields() ? m_descriptives[static_cast<size_t>(i)] : nullptr;
}

const KoOxaUkLayerDescriptiveField* KoOxaUkLayerStandard::descriptiveField(int i) const
{
    return i >= 0 && i < numDescriptiveFields() ? m_descriptives[static_cast<size_t>(i)] : nullptr;
}

// Compares without regard to case and returns the first match; a null name is looked up as the
// empty one.
int KoOxaUkLayerStandard::find(const wchar_t* name) const
{
    for (int i = 0; i < numDescriptiveFields(); ++i)
        if (m_descriptives[static_cast<size_t>(i)]->name().CompareNoCase(name ? name : L"") == 0)
            return i;
    return -1;
}

int KoOxaUkLayerStandard::indexOf(const KoOxaUkLayerDescriptiveField* field) const
{
    for (int i = 0; i < numDescriptiveFields(); ++i)
        if (m_descriptives[static_cast<size_t>(i)] == field)
            return i;
    return -1;
}

int KoOxaUkLayerStandard::indexOf(const KoOxaUkLayerComponentField* field) const
{
    for (int i = 0; i < numComponentFields(); ++i)
        if (m_components[static_cast<size_t>(i)] == field)
            return i;
    return -1;
}

// An index out of range appends. The descriptive fields then shift their slots so that they go on
// naming the same components: with a new one at 1, a sub-field on component 1 now names 2. No
// sub-field uses the new component yet.
KoOxaUkLayerComponentField* KoOxaUkLayerStandard::newComponentFieldAt(int i)
{
    if (i < 0 || i > numComponentFields())
        i = numComponentFields();
    auto* field = new KoOxaUkLayerComponentField();
    m_components.insert(m_components.begin() + i, field);
    for (KoOxaUkLayerDescriptiveField* d : m_descriptives)
        d->componentAdded(i);
    return field;
}

// Works like newComponentFieldAt, but here the description list holds the indices that must move.
KoOxaUkLayerDescriptiveField* KoOxaUkLayerStandard::newDescriptiveFieldAt(int i)
{
    if (i < 0 || i > numDescriptiveFields())
        i = numDescriptiveFields();
    auto* field = new KoOxaUkLayerDescriptiveField();
    m_descriptives.insert(m_descriptives.begin() + i, field);
    m_spec.descriptiveAdded(i);
    return field;
}

// Refuses to delete the last component. The default value of the deleted one is the key that tells
// each description tree which branch to keep when its level is taken out.
bool KoOxaUkLayerStandard::deleteComponentField(int i)
{
    if (numComponentFields() < 2 || i < 0 || i >= numComponentFields())
        return false;
    KoOxaUkLayerComponentField* field = m_components[static_cast<size_t>(i)];
    const OxaRmCString def = field->defaultValue();
    for (KoOxaUkLayerDescriptiveField* d : m_descriptives)
        d->componentDeleted(i, def);
    m_components.erase(m_components.begin() + i);
    delete field;
    return true;
}

// The last descriptive field stays and the user is told; an index out of range only returns false.
// The description list drops its entries for the deleted field and renumbers the rest.
bool KoOxaUkLayerStandard::deleteDescriptiveField(int i)
{
    if (numDescriptiveFields() < 2) {
        Oxau::taskDialog(oxalayer::moduleString(kLastDescriptiveFieldString), 0);
        return false;
    }
    if (i < 0 || i >= numDescriptiveFields())
        return false;
    delete m_descriptives[static_cast<size_t>(i)];
    m_descriptives.erase(m_descriptives.begin() + i);
    m_spec.descriptiveDeleted(i);
    return true;
}

// Sub-fields whose component does not exist are left out, so the result can be shorter than
// numFields() and position k in it need not be sub-field k. The pointers stay owned by the
// standard.
int KoOxaUkLayerStandard::buildSubComponentFieldArray(int d, ComponentArray& out) const
{
    out.clear();
    const KoOxaUkLayerDescriptiveField* field = descriptiveField(d);
    if (!field)
        return 0;
    for (int k = 0; k < field->numFields(); ++k)
        if (const KoOxaUkLayerComponentField* c = componentField(field->subField(k)))
            out.push_back(const_cast<KoOxaUkLayerComponentField*>(c));
    return static_cast<int>(out.size());
}

// Lists components in the order the descriptive fields use them; one used twice appears twice, and
// one used nowhere does not appear.
int KoOxaUkLayerStandard::buildComponentFieldArray(ComponentArray& out) const
{
    out.clear();
    for (const KoOxaUkLayerDescriptiveField* field : m_descriptives)
        for (int k = 0; k < field->numFields(); ++k)
            if (const KoOxaUkLayerComponentField* c = componentField(field->subField(k)))
                out.push_back(const_cast<KoOxaUkLayerComponentField*>(c));
    return static_cast<int>(out.size());
}

// Finds the delimiter that starts whatever follows sub-field k, which is where a value of variable
// width has to end. The rest of this field is searched first, then the fields after it. The result
// 0 means no stop, and then only the width limits the value.
wchar_t KoOxaUkLayerStandard::stopCharacterAfter(const KoOxaUkLayerDescriptiveField& field, int k,
                                                 bool skipMissing) const
{
    const int n = field.numFields();
    for (int j = k + 1; j < n; ++j) {
        const KoOxaUkLayerComponentField* c = componentField(field.subField(j));
        if (c)
            return c->delimiter();
        // Without skipMissing a missing component right after k ends the search; with it the next
        // sub-field is tried.
        if (!skipMissing)
            return 0;
    }
    // What follows can only be known for a field that belongs to this standard; the search is by
    // address, so a copy of the field is not found.
    const int d = indexOf(&field);
    if (d < 0)
        return 0;
    for (int next = d + 1; next < numDescriptiveFields(); ++next) {
        const KoOxaUkLayerDescriptiveField* f = m_descriptives[static_cast<size_t>(next)];
        // Fields without sub-fields add nothing to a layer name and are passed over. The first one
        // with sub-fields decides, even if its component is missing.
        if (f->numFields() == 0)
            continue;
        const KoOxaUkLayerComponentField* c = componentField(f->subField(0));
        return c ? c->delimiter() : 0;
    }
    return 0;
}

// Frees the fields only; name and description list stay. The lists are cleared too, so a second
// call finds nothing to delete.
void KoOxaUkLayerStandard::init()
{
    for (KoOxaUkLayerDescriptiveField* d : m_descriptives)
        delete d;
    m_descriptives.clear();
    for (KoOxaUkLayerComponentField* c : m_components)
        delete c;
    m_components.clear();
}

// Brings the first level of each tree in line with the delimiter of the component it belongs to. A
// field without sub-fields is checked against component 0.
void KoOxaUkLayerStandard::postInputValidate()
{
    for (KoOxaUkLayerDescriptiveField* field : m_descriptives) {
        const KoOxaUkLayerComponentField* c =
            componentField(field->numFields() > 0 ? field->subField(0) : 0);
        if (!c)
            continue;
        LayerFieldDescription& root = field->descriptionMap();
        // Old and new keys are gathered first, since the map must not change while the loop runs
        // over it.
        std::vector<std::pair<OxaRmCString, OxaRmCString>> rekeyed;
        for (const auto& [key, sub] : root.entries()) {
            OxaRmCString k = key;
            c->ensureDelimiter(k);
            if (k.CompareNoCase(key) != 0)
                rekeyed.emplace_back(key, k);
        }
        for (const auto& [oldKey, newKey] : rekeyed) {
            LayerFieldDescription* node = root.lookup(oldKey);
            // Read before the node is deleted. removeKey only takes the entry out, so the node has
            // to be deleted here, and the new key gets a fresh node with this description.
            const OxaRmCString description = node ? node->description() : OxaRmCString();
            root.removeKey(oldKey);
            delete node;
            if (!description.IsEmpty())
                root.setDescription(newKey, description);
        }
    }
}

void KoOxaUkLayerStandard::audit() const
{
    OxaLayerStandardAudit audit(this);
    audit.audit();
    // The user is asked nothing when no fault was counted or there is no log to point to.
    if ((audit.defaultValueFaults() == 0 && audit.boundaryFaults() == 0) || audit.logPath().IsEmpty())
        return;
    OxaRmCString text;
    text.Format(oxalayer::moduleString(kAuditSummaryString), audit.defaultValueFaults(), audit.boundaryFaults(),
                audit.logPath().GetString());
    Oxau::taskDialog(text, kAuditDialogFlags);
}

// Moves each delimiter from the end of a component to the start of the next: "-", "-", none
// becomes none, "-", "-". Default values and wild-card texts are adjusted to the same delimiter on
// the way.
void KoOxaUkLayerStandard::update14to15()
{
    const int n = numComponentFields();
    wchar_t lastOld = 0, firstOld = 0;
    // Runs from the last component down, so that the delimiter read from the one before is still
    // its old one. Going up, the first delimiter would be passed along the whole row.
    for (int i = n - 1; i >= 1; --i) {
        KoOxaUkLayerComponentField* prev = componentField(i - 1);
        KoOxaUkLayerComponentField* cur = componentField(i);
        if (!prev || !cur)
            continue;
        // The old delimiters at both ends are kept because the loop overwrites them, and the width
        // changes below depend on them. In the example above the first component loses one and the
        // last gains one, so both widths change.
        if (i == n - 1)
            lastOld = cur->delimiter();
        if (i == 1)
            firstOld = prev->delimiter();
        OxaRmCString wild = cur->wildMatchText();
        OxaRmCString def = cur->defaultValue();
        KoOxaUkLayerComponentField::detachDelimiter(wild, prev->delimiter());
        KoOxaUkLayerComponentField::detachDelimiter(def, prev->delimiter());
        cur->setWildMatchText(wild);
        cur->setDefaultValue(def);
        cur->setDelimiter(prev->delimiter());
        if (i == 1)
            prev->setDelimiter(0);
    }
    KoOxaUkLayerComponentField* first = componentField(0);
    if (first && firstOld != 0)
        first->setMaxWidth(first->getDisplayMaxWidth() + 1); // the stored width grows by one
    KoOxaUkLayerComponentField* last = componentField(n - 1);
    if (last && lastOld == 0 && last->delimiter() && last->getDisplayMaxWidth() > 0)
        last->setMaxWidth(last->getDisplayMaxWidth() - 1); // the stored width shrinks by one
}

void KoOxaUkLayerStandard::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        try {
            serializeForm(ar);
        } catch (CArchiveException* e) {
            e->Delete();
        }
        return;
    }
    // Cleared before each load, so the flag speaks of the latest one only.
    m_loadFailed = false;
    try {
        serializeForm(ar);
    } catch (CArchiveException* e) {
        e->Delete();
        // Frees the fields read before the error, so a failed load leaves a standard without any
        // fields rather than half of them. No archive exception reaches the caller, for whom the
        // flag is the sign of failure.
        init();
        m_loadFailed = true;
        Oxau::taskDialog(oxalayer::moduleString(kDamagedStandardString), 48);
    }
}

// Name, description list (base step, then its entries), the descriptive fields and the component
// fields, each list with its count and each element with its schema.
void KoOxaUkLayerStandard::serializeForm(CArchive& ar)
{
    CObject::Serialize(ar);
    // Each element sets its own schema on the archive, so the one that was in force is kept here
    // and put back at the end for whoever reads or writes next.
    const UINT outer = ar.GetObjectSchema();
    if (ar.IsStoring()) {
        ar << m_name.str();
        m_spec.Serialize(ar);
        ar.WriteCount(static_cast<size_t>(m_spec.size()));
        for (int i = 0; i < m_spec.size(); ++i)
            ar << static_cast<char>(m_spec.field(i)) << m_spec.priorText(i).str();
        ar.WriteCount(m_descriptives.size());
        for (KoOxaUkLayerDescriptiveField* d : m_descriptives) {
            ar << static_cast<UINT>(LayerFieldDescription::kVersion);
            // The tree takes its version from the archive, so it has to be set to the same number
            // that was just written for the loader.
            ar.SetObjectSchema(LayerFieldDescription::kVersion);
            d->Serialize(ar);
        }
        ar.WriteCount(m_components.size());
        for (KoOxaUkLayerComponentField* c : m_components) {
            ar << KoOxaUkLayerComponentField::kSchema;
            c->Serialize(ar);
        }
        ar.SetObjectSchema(outer);
        return;
    }
    std::wstring name;
    ar >> name;
    setName(name.c_str());
    // Must come before the lists are read, because loadFields appends to them.
    init();
    m_spec.Serialize(ar);
    m_spec.clearAll();
    // An entry takes at least five bytes: one for the field index and four for the length of its
    // text.
    const size_t entries = ar.ReadCount(5);
    for (size_t i = 0; i < entries; ++i) {
        char field = 0;
        std::wstring text;
        ar >> field >> text;
        m_spec.add(text.c_str(), field);
    }
    // The smallest forms: schema, name and slots; schema, six items and the delimiter byte.
    loadFields(ar, m_descriptives, 4 + 4 + 32);
    loadFields(ar, m_components, 4 + 4 + 4 + 4 + 4 + 4 + 1);
    ar.SetObjectSchema(outer);
    // Comes last because it needs the components, which are stored after the descriptive fields
    // whose trees it checks.
    postInputValidate();
}

// The position moves only while there is a field to return, so further calls at the end keep
// giving null.
const KoOxaUkLayerComponentField* KoOxaUkLayerStandard::XItrComponent::next()
{
    if (!m_standard)
        return nullptr;
    return m_next < m_standard->numComponentFields() ? m_standard->componentField(m_next++) : nullptr;
}

const KoOxaUkLayerDescriptiveField* KoOxaUkLayerStandard::XItrDesc::next()
{
    if (!m_standard)
        return nullptr;
    return m_next < m_standard->numDescriptiveFields() ? m_standard->descriptiveField(m_next++) : nullptr;
}

// Writes the stored form to the path or, without one, to a file called after the standard with the
// ending .ldf. The check of the name applies only in the second case, and a name that fails it
// throws before any file is created.
void KoOxaUkLayerStandard::saveToLDF(const wchar_t* path) const
{
    if (!path || !*path) {
        // The name comes from files and drawings: it names a file here, never a folder.
        if (m_name.IsEmpty() || m_name.FindOneOf(L"/\\") >= 0 || m_name == L".." || m_name == L".")
            throw new CFileException(CFileException::badPath, -1, m_name);
    }
    const OxaRmCString file = path && *path ? OxaRmCString(path) : m_name + L".ldf";
    CFile out(file, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&out, CArchive::store, 4096);
    const_cast<KoOxaUkLayerStandard*>(this)->Serialize(ar);
    // The archive is closed before the file because closing writes its remaining buffer to that
    // file.
    ar.Close();
    out.Close();
}

template <>
void SerializeElements<KoOxaUkLayerStandard>(CArchive& ar, KoOxaUkLayerStandard* elements, std::intptr_t count)
{
    for (std::intptr_t i = 0; i < count; ++i)
        elements[i].Serialize(ar);
}
