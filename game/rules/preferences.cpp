/*
 * Moves the drug table, the cop parameters and the game switches between the record, the registry
 * and the Options sheet. One table ties each cop parameter to its registry name, record field,
 * default and range, and loading, saving and copying all loop over it. The sheet works on a
 * GameOptions copy from OptionsOf, and ApplyOptions writes that copy back and saves. CheckIntField
 * checks typed numbers against a range before they are accepted.
 */
#include "game/rules/preferences.h"

#include "game/rules/game_text.h"
#include "game/rules/profile.h"
#include "platform/registry.h"

#include <algorithm>
#include <cwctype>
#include <limits>

namespace {

const std::wstring kPreferences = L"Preferences";
const std::wstring kCops = L"Preferences\\Cops";

// Rows count from 0, so the first drug is stored under Drug0. Reading and saving share this name
// and must keep doing so.
std::wstring DrugSection(int row) {
    return L"Preferences\\Drugs\\Drug" + std::to_wstring(row);
}

// The cop parameters in their registry order, with the default that replaces -1 and the
// range the Options page allows: a value edited in the registry outside it would give
// chases that cannot be escaped or cannot hurt.
struct CopParameter {
    const wchar_t* name;
    // A pointer to member lets one loop reach a different field of the record for each parameter.
    int CKStallDoc::*member;
    int defaultValue;
    int min;
    int max;
};

// CopParameterIndex is used as an index into this table, so both must keep the same order.
const CopParameter kCopParameters[] = {
    {L"EscapeProb", &CKStallDoc::m_nEscapeProb, 70, 1, 100},
    {L"DeputyEscape", &CKStallDoc::m_nDeputyEscape, 2, 1, 8},
    {L"HitProb", &CKStallDoc::m_nHitProb, 65, 1, 100},
    {L"DeputyHit", &CKStallDoc::m_nDeputyHit, 2, 1, 8},
    {L"Damage", &CKStallDoc::m_nDamage, 5, 1, 10},
    {L"Toughness", &CKStallDoc::m_nToughness, 2, 1, 8},
    {L"DropProb", &CKStallDoc::m_nDropProb, 30, 1, 100},
    {L"JailCard", &CKStallDoc::m_nJailCard, 10, 1, 100},
};
// This catches a missing or extra row, but not two rows that were swapped.
static_assert(std::size(kCopParameters) == kCopParameterCount);

DrugInfo ReadDrug(int row) {
    const std::wstring section = DrugSection(row);
    DrugInfo drug;
    drug.strName = GetProfileString(section, L"Name", L"");
    drug.nMinPrice = GetProfileInt(section, L"MinPrice", -1);
    drug.nMaxPrice = GetProfileInt(section, L"MaxPrice", -1);
    drug.bCheap = GetProfileInt(section, L"Cheap", 0);
    drug.bExpensive = GetProfileInt(section, L"Expensive", 0);
    drug.strCheapStr = GetProfileString(section, L"CheapStr", L"");
    // The flags are not part of the test: a section without a name, prices or text is a
    // row nobody configured.
    if (drug.strName.empty() && drug.nMinPrice == -1 && drug.nMaxPrice == -1 &&
        drug.strCheapStr.empty())
        return kDefaultDrugs[row];
    return drug;
}

} // namespace

void CKStallDoc::LoadPreferences() {
    // Some ninety values: one look at the registry for them all, and one registry for them
    // all should another program change it meanwhile. Nothing is changed, so nothing commits.
    ce::RegistryBatch oneRead;
    for (int row = 0; row < kDrugCount; ++row)
        m_aDrug[row] = ReadDrug(row);
    for (const CopParameter& cop : kCopParameters) {
        // A missing value reads as -1 and takes the default; any other value is pulled into the
        // range, so a stored EscapeProb of 150 becomes 100 and 0 becomes 1.
        int value = GetProfileInt(kCops, cop.name, -1);
        if (value == -1)
            value = cop.defaultValue;
        this->*cop.member = std::clamp(value, cop.min, cop.max);
    }
    m_bShowMessages = GetProfileInt(kPreferences, L"ShowMessages", 1);
    m_bMaxDragDrop = GetProfileInt(kPreferences, L"MaxDragDrop", 1);
    m_nLoanMultiplier = GetProfileInt(kPreferences, L"LoanMultiplier", 4);
    m_nMinLoanAmount = GetProfileInt(kPreferences, L"MinLoanAmount", 5500);
}

// Writes every drug row, including those still at their defaults. Such a row has a name in the
// registry from then on, so ReadDrug returns the stored values and a later change to kDefaultDrugs
// no longer reaches it.
void CKStallDoc::SavePreferences() const {
    for (int row = 0; row < kDrugCount; ++row) {
        const std::wstring section = DrugSection(row);
        const DrugInfo& drug = m_aDrug[row];
        WriteProfileString(section, L"Name", drug.strName);
        WriteProfileInt(section, L"MinPrice", drug.nMinPrice);
        WriteProfileInt(section, L"MaxPrice", drug.nMaxPrice);
        WriteProfileInt(section, L"Cheap", drug.bCheap);
        WriteProfileInt(section, L"Expensive", drug.bExpensive);
        WriteProfileString(section, L"CheapStr", drug.strCheapStr);
    }
    for (const CopParameter& cop : kCopParameters)
        WriteProfileInt(kCops, cop.name, this->*cop.member);
    WriteProfileInt(kPreferences, L"ShowMessages", m_bShowMessages);
    WriteProfileInt(kPreferences, L"MaxDragDrop", m_bMaxDragDrop);
    WriteProfileInt(kPreferences, L"LoanMultiplier", m_nLoanMultiplier);
    WriteProfileInt(kPreferences, L"MinLoanAmount", m_nMinLoanAmount);
}

// The index is not checked; kCopParameterCount itself is not a valid argument.
IntRange CopParameterRange(CopParameterIndex index) {
    return {kCopParameters[index].min, kCopParameters[index].max};
}

GameOptions OptionsOf(const CKStallDoc& doc) {
    // The initialisers follow the field order of GameOptions. The cop values start at zero and are
    // filled by the loop below.
    GameOptions options{doc.m_aDrug,           {},
                        doc.m_bShowMessages,   doc.m_bMaxDragDrop,
                        doc.m_nLoanMultiplier, doc.m_nMinLoanAmount};
    for (int i = 0; i < kCopParameterCount; ++i)
        options.anCop[i] = doc.*kCopParameters[i].member;
    return options;
}

// Values are stored as given: CheckIntField does the range check, and LoadPreferences clamps only
// the cop parameters on the next load. Saving comes last because SavePreferences reads from the
// record.
void ApplyOptions(CKStallDoc& doc, const GameOptions& options) {
    doc.m_aDrug = options.aDrug;
    for (int i = 0; i < kCopParameterCount; ++i)
        doc.*kCopParameters[i].member = options.anCop[i];
    doc.m_bShowMessages = options.bShowMessages;
    doc.m_bMaxDragDrop = options.bMaxDragDrop;
    doc.m_nLoanMultiplier = options.nLoanMultiplier;
    doc.m_nMinLoanAmount = options.nMinLoanAmount;
    doc.SavePreferences();
}

std::wstring CheckIntField(const std::wstring& text, IntRange range, int& value) {
    // Blanks around the number and a sign are allowed, nothing else.
    size_t at = text.find_first_not_of(L" \t");
    // For an empty or blank text the search returns npos, and adding 1 wraps it to 0. Then at is
    // not below end, no digit is read and the text is refused.
    const size_t end = text.find_last_not_of(L" \t") + 1;
    const bool negative = at < end && text[at] == L'-';
    if (at < end && (text[at] == L'-' || text[at] == L'+'))
        ++at;
    long long number = 0;
    bool digits = false;
    // Reading stops once the number exceeds the int maximum, which keeps the long long from
    // overflowing. The digit that passes the limit is still taken in, so -2147483648 is read whole
    // and accepted.
    for (; at < end && std::iswdigit(text[at]) && number <= std::numeric_limits<int>::max();
         ++at, digits = true)
        number = number * 10 + (text[at] - L'0');
    if (negative)
        number = -number;
    // Unread characters leave at short of end, so "12a" and numbers with too many digits are both
    // refused here.
    if (!digits || at != end || number > std::numeric_limits<int>::max() ||
        number < std::numeric_limits<int>::min())
        return L"Please enter an integer.";
    if (number < range.nMin || number > range.nMax)
        return FormatText(L"Please enter an integer between %d and %d.", {range.nMin, range.nMax});
    // The caller's value is written only on success; a refused text leaves it untouched.
    value = static_cast<int>(number);
    return {};
}

// Sound is on when nothing has been stored yet.
int LoadPlaySound() {
    return GetProfileInt(kPreferences, L"PlaySound", 1);
}

// SavePreferences does not write this switch, so a toggle is kept only through this call.
void SavePlaySound(int bPlaySound) {
    WriteProfileInt(kPreferences, L"PlaySound", bPlaySound);
}
