// A started module with a drawing whose standards list holds small standards to parse by.
#pragma once

#include "../App/AppSession.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "Keying/KoOxaUkLayerStandardsList.h"
#include "OxaDbLayerKeyStyle.h"
#include "OxaDbUtils.h"
#include "OxaDbVarsDwgSetup.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"

#include <memory>

class LayerStandardSession : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(start(), KoRx::kRetOK);
        m_list = std::make_unique<KoOxaUkLayerStandardsList>(db());
    }
    void TearDown() override
    {
        m_list.reset();
        AppSession::TearDown();
    }
    KoOxaUkLayerStandardsList& list() { return *m_list; }

    static KoOxaUkLayerComponentField* component(KoOxaUkLayerStandard& s, int i, const wchar_t* name,
                                                 wchar_t delimiter, unsigned width, bool fixed, bool optional,
                                                 const wchar_t* pattern, const wchar_t* def)
    {
        while (s.numComponentFields() <= i)
            s.newComponentFieldAt(s.numComponentFields());
        KoOxaUkLayerComponentField* c = s.componentField(i);
        c->setName(name);
        c->setMaxWidth(width);
        c->setDelimiter(delimiter);
        c->setFixedWidth(fixed);
        c->setOptional(optional);
        c->setWildMatchText(pattern);
        c->setDefaultValue(def);
        return c;
    }
    // Descriptive field d naming the components given.
    static KoOxaUkLayerDescriptiveField* descriptive(KoOxaUkLayerStandard& s, int d, const wchar_t* name,
                                                     std::initializer_list<int> subFields)
    {
        while (s.numDescriptiveFields() <= d)
            s.newDescriptiveFieldAt(s.numDescriptiveFields());
        KoOxaUkLayerDescriptiveField* f = s.descriptiveField(d);
        f->setName(name);
        for (int c : subFields)
            f->insertSubFieldAt(f->numFields(), c, nullptr);
        return f;
    }

    // Discipline letter, "-" and a four-letter major group, optional "-" minor group and
    // optional "-" status letter: A-WALL, A-WALL-FULL-N.
    KoOxaUkLayerStandard& office()
    {
        KoOxaUkLayerStandard& s = *list().newLayerStd(L"Office");
        component(s, 0, L"Discipline", 0, 1, true, false, L"@", L"A");
        component(s, 1, L"Major", L'-', 4, true, false, L"*", L"WALL");
        component(s, 2, L"Minor", L'-', 4, true, true, L"*", L"FULL");
        component(s, 3, L"Status", L'-', 1, true, true, L"N,E,D", L"N");
        descriptive(s, 0, L"Discipline", {0});
        descriptive(s, 1, L"Major", {1});
        descriptive(s, 2, L"Minor", {2});
        KoOxaUkLayerDescriptiveField* status = descriptive(s, 3, L"Status", {3});
        status->descriptionMap().setDescription(L"-N", L"New");
        status->descriptionMap().setDescription(L"-E", L"Existing");
        s.descriptionSpecification().add(L"", 1);
        s.descriptionSpecification().add(L" in state ", 3);
        return s;
    }

    // The drawing's layer standards hold "Office" (office()), and its current layer key style
    // "Keys" keys layers by that standard with the definitions given.
    void useOfficeKeys(std::initializer_list<OxaLayerKeyDefinition> definitions, bool overrides)
    {
        office();
        OxaCoreServices::service()->getDatabaseData(db())->getLayerStdList()->addLayerStd(*list().layerStd(L"Office"));
        KoDbDictionary* dict = nullptr;
        ASSERT_EQ(kodbOpenObject(dict, Oxa::namedDictionaryId(db(), OxaDbLayerKeyStyle::dictionaryKey(), true),
                                 KoDb::kForWrite),
                  Kova::eOk);
        auto* style = new OxaDbLayerKeyStyle();
        style->setStandard(L"Office");
        style->setOverridesEnabled(overrides);
        for (const OxaLayerKeyDefinition& d : definitions)
            style->addLayerKeyDef(d);
        KoDbObjectId id;
        EXPECT_EQ(dict->setAt(L"Keys", style, id), Kova::eOk);
        style->close();
        dict->close();
        OxaDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
        setup->setLayerStandard(L"Keys");
        setup->close();
    }

    // Same fields, switches, widths, delimiters, trees and specification (names aside).
    static void expectSameStandard(const KoOxaUkLayerStandard& a, const KoOxaUkLayerStandard& b)
    {
        ASSERT_EQ(a.numComponentFields(), b.numComponentFields());
        for (int i = 0; i < a.numComponentFields(); ++i) {
            const KoOxaUkLayerComponentField* x = a.componentField(i);
            const KoOxaUkLayerComponentField* y = b.componentField(i);
            EXPECT_EQ(text(x->name()), text(y->name())) << "component " << i;
            EXPECT_EQ(x->maxWidth(), y->maxWidth()) << "component " << i;
            EXPECT_EQ(x->delimiter(), y->delimiter()) << "component " << i;
            EXPECT_EQ(text(x->wildMatchText()), text(y->wildMatchText())) << "component " << i;
            EXPECT_EQ(text(x->defaultValue()), text(y->defaultValue())) << "component " << i;
            EXPECT_EQ(x->optional(), y->optional()) << "component " << i;
            EXPECT_EQ(x->fixedWidth(), y->fixedWidth()) << "component " << i;
            EXPECT_EQ(x->mustMatchDescription(), y->mustMatchDescription()) << "component " << i;
        }
        ASSERT_EQ(a.numDescriptiveFields(), b.numDescriptiveFields());
        for (int d = 0; d < a.numDescriptiveFields(); ++d) {
            const KoOxaUkLayerDescriptiveField* x = a.descriptiveField(d);
            const KoOxaUkLayerDescriptiveField* y = b.descriptiveField(d);
            EXPECT_EQ(text(x->name()), text(y->name())) << "field " << d;
            ASSERT_EQ(x->numFields(), y->numFields()) << "field " << d;
            for (int k = 0; k < x->numFields(); ++k)
                EXPECT_EQ(x->subField(k), y->subField(k)) << "field " << d;
            EXPECT_EQ(treeText(x->descriptionMap()), treeText(y->descriptionMap())) << "field " << d;
        }
        const DescriptionSpecification& sa = a.descriptionSpecification();
        const DescriptionSpecification& sb = b.descriptionSpecification();
        ASSERT_EQ(sa.size(), sb.size());
        for (int i = 0; i < sa.size(); ++i) {
            EXPECT_EQ(sa.field(i), sb.field(i));
            EXPECT_EQ(text(sa.priorText(i)), text(sb.priorText(i)));
        }
    }
    static std::wstring text(const OxaRmCString& s) { return s.GetString(); }
    // Keys with their descriptions, depth first, "(" and ")" around sub-trees.
    static std::wstring treeText(const LayerFieldDescription& node)
    {
        std::wstring out;
        for (const auto& [key, sub] : node.entries()) {
            out += text(key) + L"=" + (sub ? text(sub->description()) : L"?") + L";";
            if (sub && sub->hasEntries())
                out += L"(" + treeText(*sub) + L")";
        }
        return out;
    }

private:
    std::unique_ptr<KoOxaUkLayerStandardsList> m_list;
};
