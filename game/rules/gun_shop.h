#pragma once
#include <vector>

class CKStallDoc;

// The rules of the gun shop; they change the record at once. Rows carry the gun's row of the
// table, so two guns of one name each trade as themselves.

// Plays the shop's bell as the dialog opens.
void OpenGunShop(CKStallDoc& doc);
// Gun types carried, in table order; the shop sells all four.
std::vector<int> GunHoldingRows(const CKStallDoc& doc);
bool CanSellGuns(const CKStallDoc& doc);
bool CanBuyGun(const CKStallDoc& doc);

// One gun per press and one purchase a day; the cash must exceed the price.
void BuyGun(CKStallDoc& doc, int gun);
// Sells at the shop's full price, no more guns than the cash can take the payout of.
void SellGuns(CKStallDoc& doc, int gun);
void DropGuns(CKStallDoc& doc, int gun);
