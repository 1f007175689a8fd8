#include "customizer/tab_list.h"

#include "engine/settings_file.h"

#include <map>
#include <memory>

namespace {

// Appends the child nodes of every later sibling named like first to first, then removes
// those siblings.
void MergeSiblingsInto(TiXmlElement& first) {
    const std::string name = first.ValueStr();
    TiXmlElement* other = first.NextSiblingElement(name);
    while (other) {
        TiXmlElement* next = other->NextSiblingElement(name);
        for (const TiXmlNode* child = other->FirstChild(); child; child = child->NextSibling())
            first.InsertEndChild(*child);
        first.Parent()->RemoveChild(other);
        other = next;
    }
}

// The index of the occurrence-th entry named name (counted from 0), or -1.
int FindEntry(const TabList& tabs, const std::wstring& name, int occurrence) {
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].name == name && occurrence-- == 0)
            return static_cast<int>(i);
    return -1;
}

void ReorderTabs(const SettingsDocument& document, TiXmlElement& section, const TabList& tabs) {
    // Entries carry nothing but a name, so tabs of one name are told apart by their order:
    // the k-th element of a name goes with the k-th entry of that name.
    std::vector<std::unique_ptr<TiXmlElement>> detached(tabs.size());
    std::map<std::wstring, int> met;
    TiXmlElement* child = section.FirstChildElement();
    while (child) {
        TiXmlElement* next = child->NextSiblingElement();
        std::wstring name = document.NameOf(*child);
        int entry = FindEntry(tabs, name, met[name]++);
        if (entry >= 0) {
            document.SetAttributeOf(*child, "enable", tabs[entry].enabled ? L"1" : L"0");
            detached[entry].reset(static_cast<TiXmlElement*>(child->Clone()));
            section.RemoveChild(child);
        }
        child = next;
    }
    for (auto& element : detached)
        if (element)
            section.LinkEndChild(element.release());
}

} // namespace

TabList ReadTabList(const std::wstring& path) {
    TabList tabs;
    SettingsDocument document(path);
    if (!document.Load())
        return tabs;
    ForEachSection(document.xml(), "Tabs", [&](TiXmlElement& section) {
        ForEachChildElement(section, [&](TiXmlElement& tab) {
            int enable = 1;
            tab.QueryIntAttribute("enable", &enable);
            tabs.push_back({document.NameOf(tab), enable != 0});
        });
    });
    return tabs;
}

bool WriteTabList(const std::wstring& path, const TabList& tabs) {
    SettingsDocument document(path);
    if (!document.Load())
        return false;
    if (TiXmlElement* home = document.xml().FirstChildElement("HTCHome")) {
        MergeSiblingsInto(*home);
        if (TiXmlElement* section = home->FirstChildElement("Tabs")) {
            MergeSiblingsInto(*section);
            ReorderTabs(document, *section, tabs);
        }
    }
    return document.Save();
}

bool TabListsDiffer(const TabList& a, const TabList& b) {
    return a != b;
}
