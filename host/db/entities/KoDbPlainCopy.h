// The fields of the plainest objects carried across without the bytes of their filing (see
// KoDbPlainCopier): a class's own field list is walked over the source and the copy.
#pragma once

#include "../KoDbInternal.h"
#include "KoDbEntityFiling.h"
#include "db/KoDbEntity.h"

namespace kohost {

namespace plaincopy {

using Mem = KoDbMemoryFiler;
namespace ent = kohost::ent;

// A class's field list walked twice: over the source, noting where each field lies, then over
// the copy, each field taken from there as storing it in a filer and loading it back would take
// it. Only plain fields and ids: a list with anything else (a text, a count) does not compile,
// so such a class cannot ask for this.
class FieldTrail {
public:
    static constexpr std::size_t kMost = 16;
    using Take = void (*)(const void* from, void* to);

    // The walk over the source, as the writer walks it.
    class Note {
    public:
        static constexpr bool reading = false;
        explicit Note(FieldTrail& t) : m_t(t) {}
        template <class... T>
        void fields(const T&... v)
        {
            (m_t.note(&v, &take<T>), ...);
        }
        template <class T>
        void operator()(const T& v)
        {
            m_t.note(&v, &take<T>);
        }
        void operator()(ent::KoHardPointer v) { m_t.note(&v.id, nullptr, Mem::kHardPointer); }
        void operator()(ent::KoSoftPointer v) { m_t.note(&v.id, nullptr, Mem::kSoftPointer); }
        void operator()(ent::KoHardOwner v) { m_t.note(&v.id, nullptr, Mem::kHardOwner); }

    private:
        FieldTrail& m_t;
    };

    // The walk over the copy, as the reader walks it.
    class Fill {
    public:
        static constexpr bool reading = true;
        Fill(FieldTrail& t, KoDbPlainCopier& c) : m_t(t), m_c(c) {}
        template <class... T>
        void fields(T&... v)
        {
            ((*this)(v), ...);
        }
        template <class T>
        void operator()(T& v)
        {
            if (const void* from = m_t.next(&take<T>))
                take<T>(from, &v);
        }
        void operator()(ent::KoHardPointer v) { id(v.id, Mem::kHardPointer); }
        void operator()(ent::KoSoftPointer v) { id(v.id, Mem::kSoftPointer); }
        void operator()(ent::KoHardOwner v) { id(v.id, Mem::kHardOwner); }

    private:
        void id(KoDbObjectId& v, Mem::IdKind kind)
        {
            if (const void* from = m_t.next(nullptr, kind))
                v = m_c.across(*static_cast<const KoDbObjectId*>(from), kind, 3);
        }
        FieldTrail& m_t;
        KoDbPlainCopier& m_c;
    };

    // Whether the copy's walk met the source's fields one for one.
    bool matched() const { return !m_broken && m_taken == m_noted; }
    bool fits() const { return !m_broken; }

private:
    template <class T>
    static void take(const void* from, void* to)
    {
        std::uint8_t bytes[ent::filedSize<T>()];
        std::uint8_t* w = bytes;
        ent::storeField(w, *static_cast<const T*>(from));
        const std::uint8_t* r = bytes;
        ent::loadField(r, *static_cast<T*>(to));
    }
    // A plain field is told by how it is taken, an id (carried by the walk itself) by its kind.
    static constexpr int kPlain = -1;
    void note(const void* at, Take how, int kind = kPlain)
    {
        if (m_noted == kMost) {
            m_broken = true;
            return;
        }
        m_trail[m_noted++] = {at, how, kind};
    }
    const void* next(Take how, int kind = kPlain)
    {
        if (m_broken || m_taken == m_noted || m_trail[m_taken].how != how || m_trail[m_taken].kind != kind) {
            m_broken = true;
            return nullptr;
        }
        return m_trail[m_taken++].at;
    }

    struct Entry {
        const void* at;
        Take how;
        int kind;
    };
    Entry m_trail[kMost];
    std::size_t m_noted = 0;
    std::size_t m_taken = 0;
    bool m_broken = false;
};

} // namespace plaincopy

// Friend of the classes whose fields it carries.
struct KoDbPlainCopy {
    // The object's own head and the entity's, as their filing's one-piece forms carry them; only
    // for a source whose side record files nothing (no extension dictionary, reactors, extended
    // data or plot style name) and a copy that has none.
    static bool entityHead(const KoDbEntity& s, KoDbEntity& c, KoDbPlainCopier& copier);

    // For a class of the host's field lists: instantiated where the class defines its list
    // (KOHOST_PLAIN_COPY).
    template <class T>
    static bool fill(const T& s, T& c, KoDbPlainCopier& copier)
    {
        using plaincopy::FieldTrail;
        FieldTrail trail;
        FieldTrail::Note note(trail);
        const_cast<T&>(s).fileFields(note);
        if (!trail.fits() || !entityHead(s, c, copier))
            return false;
        FieldTrail::Fill fill(trail, copier);
        c.fileFields(fill);
        return trail.matched();
    }
};

} // namespace kohost

// In the file that defines Class::fileFields: the class's fields may be carried across.
#define KOHOST_PLAIN_COPY(Class)                                                                             \
    template bool kohost::KoDbPlainCopy::fill<Class>(const Class&, Class&, kohost::KoDbPlainCopier&);
