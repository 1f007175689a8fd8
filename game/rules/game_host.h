#pragma once
#include <optional>
#include <string>

class CKStallDoc;

// What an amount dialog is asked to show: the general amount dialog, or the drug-sale
// dialog when bSale is set. The amount runs from 1 to nMax and starts at 1.
struct QuantityRequest {
    std::wstring strCaption;
    std::wstring strInfo;
    std::wstring strPrompt; // the sale dialog has its own fixed question
    int nMax = 1;
    bool bSale = false;
    int nPrice = 0;    // sale only: today's price of one unit
    int nAvgPrice = 0; // sale only: the average paid
};

// The windows the rules talk through: the main view's log, message boxes, the amount and
// name dialogs, sounds and the police chase. The game's windows implement it; tests script
// it.
class CGameHost {
public:
    virtual ~CGameHost() = default;

    // Appends to the main view's announcement log; nothing when there is no view.
    virtual void AppendLog(const std::wstring& text) = 0;
    virtual void SetLog(const std::wstring& text) = 0;
    // A plain box with an OK button.
    virtual void MessageBox(const std::wstring& text) = 0;
    // A Yes/No box; true only for Yes.
    virtual bool AskYesNo(const std::wstring& text) = 0;
    // The amount chosen, or nothing when the dialog was cancelled.
    virtual std::optional<int> AskQuantity(const QuantityRequest& request) = 0;
    // The name dialog preset with name, showing rank; nothing when it was not confirmed.
    virtual std::optional<std::wstring> EnterName(const std::wstring& name,
                                                  const std::wstring& rank) = 0;
    // A wave file relative to the game's folder, such as "Sounds\dump.wav".
    virtual void PlayGameSound(const std::wstring& path) = 0;
    // The police chase, modal, with nCops chasing; it changes the record itself.
    virtual void RunCopChase(CKStallDoc& doc, int nCops) = 0;
};
