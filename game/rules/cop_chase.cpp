/*
 * Plays out one police encounter directly on the player's record. Running, fighting and staying
 * each draw random numbers and return true once the encounter is over. A failed run, or a fight
 * that leaves police standing, goes through CopsFire and then AfterVolley, which ends the
 * encounter when health has reached 0. The count m_nCops enters the hit, damage and escape sums
 * and drops by one for each deputy shot.
 */
#include "game/rules/cop_chase.h"

#include "game/rules/game_text.h"
#include "game/rules/kstall_doc.h"

#include <algorithm>
#include <cstdint>
#include <limits>

void CCopChase::Open() {
    m_doc.m_host.PlayGameSound(L"Sounds\\CopChase.wav");
}

std::wstring CCopChase::Header() const {
    if (m_nCops == 1)
        return L"Office Grimble is chasing you!";
    return FormatText(L"Officer Grimble and %d of his deputies are  chasing you!", {m_nCops - 1});
}

bool CCopChase::CanFight() const {
    return m_doc.m_nGuns > 0;
}

std::wstring CCopChase::CopsFire() {
    const bool he = m_nCops <= 1;
    std::wstring text = he ? L"He's firing on you, man!\n" : L"They're firing on you, man!\n";
    // The officer's own chance plus a share for each deputy: with 40 and 5, three cops hit on a
    // draw below 50.
    const int hitChance = m_doc.m_nHitProb + m_doc.m_nDeputyHit * (m_nCops - 1);
    if (m_doc.m_random.RandomRange(0, 100) >= hitChance)
        return text + (he ? L"He missed!" : L"They missed!");
    int damage = 0;
    for (int cop = 0; cop < m_nCops; ++cop)
        damage += m_doc.m_random.RandomRange(0, m_doc.m_nDamage);
    // A hit costs at least one point, even when every cop drew 0.
    if (damage == 0)
        damage = 1;
    text += FormatText(L"You've been hit for %d!\n", {damage});
    // Damage equal to the health left also kills; health then becomes exactly 0, the value
    // AfterVolley tests for.
    if (damage >= m_doc.m_nHealth) {
        text += he ? L"He wasted you, man!  What a drag!" : L"They wasted you, man!  What a drag!";
        m_doc.m_nHealth = 0;
    } else {
        m_doc.m_nHealth -= damage;
    }
    return text;
}

bool CCopChase::AfterVolley(const std::wstring& text) {
    // The volley was already fired while the text was built, so ShowChase runs with the new health
    // and count.
    ShowChase();
    m_doc.m_host.MessageBox(text);
    return m_doc.m_nHealth == 0;
}

bool CCopChase::OnRun() {
    const int escapeChance = m_doc.m_nEscapeProb - m_doc.m_nDeputyEscape * (m_nCops - 1);
    if (m_doc.m_random.RandomRange(0, 100) < escapeChance) {
        m_doc.m_host.MessageBox(L"You lose him in the alleys.");
        return true;
    }
    std::wstring text = m_nCops <= 1 ? L"You can't lose him!" : L"You can't lose them!";
    return AfterVolley(text + L"\n\n" + CopsFire());
}

// The upper bound of the doctor's fee falls as health rises: 2000 - 5 * 40 = 1800 at health 40,
// but 1600 at 80.
void CCopChase::KillOfficer() {
    const int found = m_doc.m_random.RandomRange(1500, 3000);
    // Added before the fee is compared with the cash, so the find can help pay the doctor.
    m_doc.ChangeCash(found);
    m_doc.m_host.MessageBox(
        FormatText(L"You killed Officer Grimble! \n\n You find $%d on his corpse!", {found}));
    // Both draws are made whether or not the doctor can be offered.
    const int fee = m_doc.m_random.RandomRange(1000, 2000 - 5 * m_doc.m_nHealth);
    const bool doctorNear = m_doc.m_random.RandomRange(0, 100) < 75;
    if (!doctorNear || m_doc.m_nCash < fee || m_doc.m_nHealth >= 100)
        return;
    if (!m_doc.m_host.AskYesNo(FormatText(L"Do you pay a doctor $%d to sew you up?", {fee})))
        return;
    m_doc.m_nHealth = 100;
    m_doc.ChangeCash(-fee);
}

bool CCopChase::OnFight() {
    // The guns must make up what the police take off: with three cops, a draw of 2 and toughness
    // 10 the score starts at 80, and the guns need 20 in all.
    int score = 100 - m_doc.m_random.RandomRange(0, m_nCops) * m_doc.m_nToughness;
    int draws = 0;
    for (int j = 0; j < kGunCount; ++j) {
        for (int gun = 0; gun < m_doc.m_aGunHeld[j].nCount && draws < kMostGunDraws; ++gun) {
            score += m_doc.m_random.RandomRange(0, m_doc.m_aGun[j].nDamage);
            ++draws;
        }
    }
    std::wstring text;
    if (score >= 100) {
        // The officer falls last: while deputies remain, a hit removes one of them and the rest
        // fire back.
        if (m_nCops == 1) {
            KillOfficer();
            return true;
        }
        text = L"You got one, man!";
        --m_nCops;
    } else {
        text = L"You missed!";
    }
    return AfterVolley(text + L"\n\n" + CopsFire());
}

bool CCopChase::OnStay() {
    if (!m_doc.CarriesDrugs()) {
        m_doc.m_host.MessageBox(L"The police frisk you, but you are not carrying any drugs!  They "
                                L"let you go with a reluctant apology.");
        return true;
    }
    const int r = m_doc.m_random.RandomRange(0, 100);
    int fee = m_doc.m_random.RandomRange(m_doc.m_nTotal / 8, m_doc.m_nTotal / 4);
    if (fee < 1)
        fee = 5000;
    std::wstring text;
    if (r < m_doc.m_nJailCard) {
        text =
            FormatText(L"The police confiscate all your drugs, but your lawyer gets the criminal "
                       L"charges dropped on a technicality!  Court fees are $%d.",
                       {fee});
    } else {
        const int days = m_doc.m_random.RandomRange(1, 4);
        text = FormatText(days == 1 ? L"The police confiscate all your drugs and you spend %d day "
                                      L"in jail.  You are charged $%d in fines"
                                    : L"The police confiscate all your drugs and you spend %d days "
                                      L"in jail.  You are charged $%d in fines",
                          {days, fee});
        m_doc.m_host.PlayGameSound(L"Sounds\\jaildoor.wav");
        // Summed in 64 bits and held at the top of int; TravelTo later cuts the day to m_nMaxDays.
        m_doc.m_nDay = static_cast<int>(std::min<std::int64_t>(std::int64_t{m_doc.m_nDay} + days,
                                                               std::numeric_limits<int>::max()));
    }
    // The fine comes from the cash, then the bank, and what is still missing goes on the debt.
    std::int64_t cash = std::int64_t{m_doc.m_nCash} - fee;
    std::int64_t bank = m_doc.m_nBank;
    std::int64_t debt = m_doc.m_nDebt;
    if (cash < 0) {
        // Here cash is the negative shortfall. Cash 100, bank 200 and a fee of 500 make cash -400
        // and bank -200, so both end at 0 and the debt grows by 200.
        bank += cash;
        cash = 0;
        if (bank <= 0) {
            debt -= bank;
            bank = 0;
        }
    }
    m_doc.SetMoney(cash, bank, debt);
    for (DrugHolding& held : m_doc.m_aDrugHeld) {
        // The units leave the coat before the holding is cleared, because clearing wipes the
        // count.
        m_doc.m_nCoatUsed -= held.nUnits;
        held = {};
    }
    m_doc.m_host.MessageBox(text);
    return true;
}
