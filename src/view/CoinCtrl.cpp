#include "view/CoinCtrl.h"
#include "engine/Entity.h"

void CoinCtrl::Reset() {
    // Local values, so a marker on the smaller preview block shrinks with it.
    transform().SetLocalScale({CoinScale, CoinScale, 0});
    transform().SetLocalPosition({0, CoinPosY, 0});
}
