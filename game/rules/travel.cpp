/*
 * Builds the travel list from the district table by leaving out the current district, and words
 * two dialog texts.
 */
#include "game/rules/travel.h"

#include "game/rules/kstall_doc.h"

std::vector<int> JetDestinations(const CKStallDoc& doc) {
    std::vector<int> rows;
    // While the player is in district 0, entry 0 is district 1.
    for (int i = 0; i < kDistrictCount; ++i) {
        if (i != doc.m_nDistrict)
            rows.push_back(i);
    }
    return rows;
}

std::wstring JetLocationText(const CKStallDoc& doc) {
    return L"Current Location:   " + doc.m_aDistrict[doc.m_nDistrict].strName;
}

std::wstring NewGameCancelText(int bShowExit) {
    return bShowExit ? L"Exit" : L"Cancel";
}
