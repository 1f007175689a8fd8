#pragma once
#include <string>

class CKStallDoc;

// A Fight click draws once for each gun carried, but for no more guns than this. Any game
// played carries far fewer; a saved game may hold hundreds of millions, whose draws would
// freeze the click, and past this many the score lies far above the 100 of a hit anyway.
constexpr int kMostGunDraws = 10000;

// One police encounter: Officer Grimble and his deputies, driven by the chase dialog's
// Run, Fight and Stay. Each action tells its outcome in message boxes and reports whether
// the encounter is over; the record is changed at once.
class CCopChase {
public:
    CCopChase(CKStallDoc& doc, int nCops) : m_nCops(nCops), m_doc(doc) {}
    virtual ~CCopChase() = default;

    // Plays the siren as the dialog opens.
    void Open();
    std::wstring Header() const;
    // Fight is offered only to a player carrying guns.
    bool CanFight() const;

    bool OnRun();
    bool OnFight();
    bool OnStay();

    // One volley of the police: changes the health and tells what happened.
    std::wstring CopsFire();

    int m_nCops; // the officer included

protected:
    // The dialog shows the health and the chasers again before the volley is told.
    virtual void ShowChase() {}

private:
    bool AfterVolley(const std::wstring& text);
    void KillOfficer();

    CKStallDoc& m_doc;
};
