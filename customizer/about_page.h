#pragma once
// The About page: program icon, product line, version and the acknowledgements.
#include "customizer/config_page.h"

class wxListCtrl;
class wxStaticText;

class CAboutPage : public CConfigPage {
public:
    explicit CAboutPage(CConfigSheet* sheet);

protected:
    bool OnInitDialog() override;

private:
    wxStaticText* m_version = nullptr;
    wxListCtrl* m_credits = nullptr;
};
