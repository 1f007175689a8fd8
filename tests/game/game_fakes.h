#pragma once
// A random source and a host that play a game from a script: each draw names the range the
// rules must ask for, and each box, amount and chase is recorded.
#include "game/rules/kstall_doc.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Draw {
    int lo;
    int hi;
    int value;
};

class ScriptedRandom : public CRandomSource {
public:
    // Every draw scripted must have been asked for by the end of the test.
    ~ScriptedRandom() override;
    void Add(std::initializer_list<Draw> draws);
    int RandomRange(int lo, int hi) override;
    bool done() const { return m_draws.empty(); }

private:
    std::deque<Draw> m_draws;
};

class FakeHost : public CGameHost {
public:
    ~FakeHost() override;

    void AppendLog(const std::wstring& text) override { log += text; }
    void SetLog(const std::wstring& text) override { log = text; }
    void MessageBox(const std::wstring& text) override { messages.push_back(text); }
    bool AskYesNo(const std::wstring& text) override;
    std::optional<int> AskQuantity(const QuantityRequest& request) override;
    std::optional<std::wstring> EnterName(const std::wstring& name,
                                          const std::wstring& rank) override;
    void PlayGameSound(const std::wstring& path) override { sounds.push_back(path); }
    void RunCopChase(CKStallDoc& doc, int nCops) override;

    std::wstring log;
    std::vector<std::wstring> messages;
    std::vector<std::wstring> questions;
    std::deque<bool> answers; // Yes/No answers in order; each must be used
    std::vector<QuantityRequest> requests;
    std::deque<std::optional<int>> amounts;                      // nothing: Cancel
    std::vector<std::pair<std::wstring, std::wstring>> nameAsks; // preset name, rank
    std::deque<std::optional<std::wstring>> names;
    std::vector<std::wstring> sounds;
    std::vector<int> chases;
    std::function<void(CKStallDoc&, int)> chase; // what happens in a chase; nothing by default
};

// A game on a fresh record with the built-in tables (the tests run without a registry),
// told through Host.
template <class Host> struct GameWith {
    ScriptedRandom random;
    Host host;
    CKStallDoc doc{random, host};

    void Hold(int drug, int units, int avgPrice = 0) {
        doc.m_aDrugHeld[drug] = {avgPrice, units};
        doc.m_nCoatUsed += units;
    }
    void HoldGuns(int gun, int count, int avgPrice = 0) {
        doc.m_aGunHeld[gun] = {avgPrice, count};
        doc.m_nGuns += count;
        doc.m_nCoatUsed += count * doc.m_aGun[gun].nSpace;
    }
};

struct Game : GameWith<FakeHost> {
    // Clears the boxes and sounds recorded so far.
    void Forget();
};
