#pragma once
// The Home page's layout, home_page.xrc: its name and its check boxes' names.
// wxWidgets takes a control's numeric name for its id: XRCID(kName) is the number.
constexpr char kHomePageLayout[] = "107";
constexpr char kAnalogClockBox[] = "1020";
constexpr char kDigitalClockBox[] = "1021";
constexpr char kMissedCallsBox[] = "1022";
constexpr char kCalendarBox[] = "1023";
constexpr char kAlarmStatusBox[] = "1024";
constexpr char kLine1Box[] = "1025";
constexpr char kLine2Box[] = "1026";
constexpr char kLine3Box[] = "1027";
