#pragma once
// A fresh device and fresh engine globals for each test, with the customizer installed in
// INSTALL_FOLDER.
#include "engine/engine_files.h"
#include "engine/engine_state.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

inline const std::wstring INSTALL_FOLDER = L"\\Program Files\\V2DC";
inline const std::wstring LIVE = L"\\Windows\\HTCHomeSettings.xml";
inline const std::wstring WORKING = INSTALL_FOLDER + L"\\HTCHomeSettings-WorkingCopy.xml";
inline const std::wstring BACKUP = INSTALL_FOLDER + L"\\HTCHomeSettings-BACKUP.xml";
inline const std::wstring ACTIVE_THEME = INSTALL_FOLDER + L"\\HTCHomeSettings-ActiveTheme.xml";

class EngineTest : public testing::Test {
protected:
    EngineTest() {
        g_engine = EngineState();
        device.MakeFolder(L"\\Windows");
        device.MakeFolder(INSTALL_FOLDER);
        SetShowProgressDialog(true);
        SetInstallDirectory(INSTALL_FOLDER);
    }
    ~EngineTest() override { g_engine = EngineState(); }

    // The bytes TinyXML itself writes for a document parsed from xml.
    std::string AsTinyXmlPrintsIt(const std::string& xml) const {
        device.WriteFile(L"\\tinyxml-in.xml", xml);
        TiXmlDocument document;
        document.LoadFile(device.Host(L"\\tinyxml-in.xml").string());
        document.SaveFile(device.Host(L"\\tinyxml-out.xml").string());
        return device.ReadFile(L"\\tinyxml-out.xml");
    }

    // The value attribute of the property named name in the widget element named widget,
    // "<none>" when the property has no value and "<missing>" when there is no such property.
    std::string PropertyValue(const std::wstring& path, const std::string& widget,
                              const std::string& name) const {
        TiXmlDocument document;
        document.Parse(device.ReadFile(path).c_str());
        for (TiXmlElement* home = document.FirstChildElement("HTCHome"); home;
             home = home->NextSiblingElement("HTCHome"))
            for (TiXmlElement* section = home->FirstChildElement("WidgetProperty"); section;
                 section = section->NextSiblingElement("WidgetProperty"))
                for (TiXmlElement* element = section->FirstChildElement(widget.c_str()); element;
                     element = element->NextSiblingElement(widget.c_str()))
                    for (TiXmlElement* p = element->FirstChildElement(); p;
                         p = p->NextSiblingElement())
                        if (p->Attribute("name") && name == p->Attribute("name"))
                            return p->Attribute("value") ? p->Attribute("value") : "<none>";
        return "<missing>";
    }

    TempDevice device;
};
