#pragma once
#include "tests/game/game_fakes.h"

#include <utility>
#include <vector>

// Scripts a market without price events in a district: the three event draws, the
// district's count and each priced drug in turn.
inline void ScriptQuietMarket(Game& game, int districtRow,
                              const std::vector<std::pair<int, int>>& prices) {
    const DistrictInfo& district = game.doc.m_aDistrict[districtRow];
    game.random.Add({{0, 100, 70}, {0, 100, 99}, {0, 100, 99}});
    game.random.Add({{district.nMinDrugs, district.nMaxDrugs, static_cast<int>(prices.size())}});
    for (const auto& [drug, price] : prices) {
        const DrugInfo& info = game.doc.m_aDrug[drug];
        game.random.Add({{0, 12, drug}, {info.nMinPrice, info.nMaxPrice, price}});
    }
}
