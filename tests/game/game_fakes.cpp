/*
 * Answers the game rules from queues that a test fills beforehand. A draw or a dialog takes the
 * front entry; if the queue is empty, the test fails and the rules get a plain fallback, so the
 * run can go on. FakeHost records what it was asked before it looks for the answer, and both
 * destructors fail the test on entries left over.
 */
#include "tests/game/game_fakes.h"

#include <gtest/gtest.h>

ScriptedRandom::~ScriptedRandom() {
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty queue.
    EXPECT_TRUE(m_draws.empty()) << m_draws.size() << " scripted draws left, next R("
                                 << m_draws.front().lo << ", " << m_draws.front().hi << ")";
}

void ScriptedRandom::Add(std::initializer_list<Draw> draws) {
    for (const Draw& d : draws) {
        // hi is left out whichever way the range runs: R(4, 10) gives 4 to 9 and R(0, -100) gives
        // 0 down to -99. Equal ends give that one number.
        const bool possible = d.hi > d.lo    ? d.value >= d.lo && d.value < d.hi
                              : d.hi == d.lo ? d.value == d.lo
                                             : d.value > d.hi && d.value <= d.lo;
        EXPECT_TRUE(possible) << "R(" << d.lo << ", " << d.hi << ") never gives " << d.value;
        m_draws.push_back(d);
    }
}

int ScriptedRandom::RandomRange(int lo, int hi) {
    if (m_draws.empty()) {
        ADD_FAILURE() << "unscripted draw R(" << lo << ", " << hi << ")";
        return lo;
    }
    const Draw d = m_draws.front();
    m_draws.pop_front();
    // A wrong range fails the test but still uses up the draw, so later draws stay matched to
    // their calls.
    EXPECT_EQ(lo, d.lo) << "draw R(" << lo << ", " << hi << ")";
    EXPECT_EQ(hi, d.hi) << "draw R(" << lo << ", " << hi << ")";
    return d.value;
}

FakeHost::~FakeHost() {
    EXPECT_TRUE(answers.empty()) << "unused Yes/No answers";
    EXPECT_TRUE(amounts.empty()) << "unused amounts";
    EXPECT_TRUE(names.empty()) << "unused names";
}

bool FakeHost::AskYesNo(const std::wstring& text) {
    questions.push_back(text);
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question";
        return false;
    }
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
}

std::optional<int> FakeHost::AskQuantity(const QuantityRequest& request) {
    requests.push_back(request);
    if (amounts.empty()) {
        ADD_FAILURE() << "unexpected amount dialog";
        return std::nullopt;
    }
    const std::optional<int> amount = amounts.front();
    amounts.pop_front();
    return amount;
}

std::optional<std::wstring> FakeHost::EnterName(const std::wstring& name,
                                                const std::wstring& rank) {
    nameAsks.emplace_back(name, rank);
    if (names.empty()) {
        ADD_FAILURE() << "unexpected name dialog";
        return std::nullopt;
    }
    std::optional<std::wstring> entered = names.front();
    names.pop_front();
    return entered;
}

void FakeHost::RunCopChase(CKStallDoc& doc, int nCops) {
    chases.push_back(nCops);
    if (chase)
        chase(doc, nCops);
}

// Queued answers, amounts and names stay, so the destructor still checks them.
void Game::Forget() {
    host.messages.clear();
    host.questions.clear();
    host.requests.clear();
    host.sounds.clear();
    host.chases.clear();
    host.log.clear();
}
