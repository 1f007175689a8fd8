#include "game/rules/kstall_doc.h"
#include "game/rules/money.h"

#include <algorithm>

namespace {

enum class PriceEvent { None, Bust, Addicts, Cheap };

int EventCount(CRandomSource& random) {
    // All three draws are made whatever the earlier ones gave.
    int e = random.RandomRange(0, 100) < 70 ? 1 : 0;
    if (random.RandomRange(0, 100) < 40 && e == 1)
        e = 2;
    if (random.RandomRange(0, 100) < 5 && e == 2)
        e = 3;
    return e;
}

int DrugsThatCanTakeEvents(const CKStallDoc& doc) {
    return static_cast<int>(
        std::count_if(doc.m_aDrug.begin(), doc.m_aDrug.end(),
                      [](const DrugInfo& d) { return d.bCheap || d.bExpensive; }));
}

} // namespace

void CKStallDoc::GenerateMarket() {
    m_anPrice.fill(0);
    m_anPriceState.fill(0);
    std::array<PriceEvent, kDrugCount> events;
    events.fill(PriceEvent::None);

    // The options can clear the flags of all but a few drugs; more events than such drugs
    // could never all be placed.
    const int wanted = std::min(EventCount(m_random), DrugsThatCanTakeEvents(*this));
    int placed = 0;
    while (placed < wanted) {
        const int e = m_random.RandomRange(0, kDrugCount);
        const DrugInfo& drug = m_aDrug[e];
        if (events[e] != PriceEvent::None)
            continue;
        if (drug.bExpensive && (!drug.bCheap || m_random.RandomRange(0, 100) < 50)) {
            events[e] = m_random.RandomRange(1, 3) == 1 ? PriceEvent::Bust : PriceEvent::Addicts;
            m_anPrice[e] =
                ToMoney(std::int64_t{m_random.RandomRange(drug.nMinPrice, drug.nMaxPrice)} *
                        m_nExpensiveFactor);
        } else if (drug.bCheap) {
            events[e] = PriceEvent::Cheap;
            m_anPrice[e] = m_random.RandomRange(drug.nMinPrice, drug.nMaxPrice) / m_nCheapDivisor;
        } else {
            continue;
        }
        ++placed;
    }

    const DistrictInfo& district = m_aDistrict[m_nDistrict];
    // The district's draw less the events never exceeds the drugs still without a price, so
    // each draw below finds a free row in time.
    int m =
        std::min(m_random.RandomRange(district.nMinDrugs, district.nMaxDrugs) - placed, kDrugCount);
    while (m > 0) {
        const int e = m_random.RandomRange(0, kDrugCount);
        if (m_anPrice[e] != 0)
            continue;
        m_anPrice[e] = m_random.RandomRange(m_aDrug[e].nMinPrice, m_aDrug[e].nMaxPrice);
        --m;
    }

    std::wstring text;
    for (int i = 0; i < kDrugCount; ++i) {
        switch (events[i]) {
        case PriceEvent::Bust:
            text += L"Cops made a big " + m_aDrug[i].strName + L" bust! Prices are outrageous!";
            m_anPriceState[i] = 1;
            break;
        case PriceEvent::Addicts:
            text += L"Addicts are buying " + m_aDrug[i].strName + L" at ridiculous prices!";
            m_anPriceState[i] = 1;
            break;
        case PriceEvent::Cheap:
            text += m_aDrug[i].strCheapStr;
            m_anPriceState[i] = 2;
            break;
        case PriceEvent::None:
            continue;
        }
        text += L"\r\n";
    }
    Announce(text);
}
