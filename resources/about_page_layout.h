#pragma once
// The About page's layout, about_page.xrc: its name, its controls' names and the program icon it
// holds. wxWidgets takes a control's numeric name for its id: XRCID(kName) is the number.
constexpr char kAboutPageLayout[] = "108";
constexpr char kProgramIcon[] = "128";
constexpr char kIconPicture[] = "1030";
constexpr char kProductLine[] = "1031";
constexpr char kVersionText[] = "1032";
constexpr char kThanksLine[] = "1033";
constexpr char kThankedNames[] = "1034";
constexpr char kCreditsList[] = "1036";
