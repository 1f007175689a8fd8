#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CKStallDoc;

// The rules of the trading dialog. Its rows carry the drug's row of the table, so two drugs
// of one name each trade as themselves.

// Drugs on today's market, in table order.
std::vector<int> SaleRows(const CKStallDoc& doc);
// Drugs carried, in table order.
std::vector<int> HoldingRows(const CKStallDoc& doc);

// "Cash $%d" and "Coat (%d/%d)", shown above the lists of the trading dialog and the gun shop.
std::wstring CashText(const CKStallDoc& doc);
std::wstring CoatText(const CKStallDoc& doc);

// Asks how many to buy, refusing with a message when nothing can be afforded or carried.
void BuyDrug(CKStallDoc& doc, int drug);
// Offers no more units than the cash can take the payout of; with none, nothing is asked.
void SellDrug(CKStallDoc& doc, int drug);
// True when the police that the drop brought killed the player: the dialog then ends.
bool DropDrug(CKStallDoc& doc, int drug);
// A drag buys the most or sells everything (all the cash can take) without asking; a buy
// that cannot be made does nothing, without a message.
void BuyMaxByDrag(CKStallDoc& doc, int drug);
void SellAllByDrag(CKStallDoc& doc, int drug);

// The text colour of a sale row, as 0x00BBGGRR: blue for an expensive event, red for a
// cheap one, else black.
std::uint32_t PriceColour(const CKStallDoc& doc, int drug);
