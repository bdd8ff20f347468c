// The level bar of the HUD: the current and next level and a filler that climbs one experience
// point per frame; a full bar raises the level and opens the congratulations.
#pragma once
#include "engine/Component.h"

#include <vector>

class Image;
class Task;
class Text;

class LvBarCtrl : public Component {
public:
    // Scene references.
    Text* curLvTxt = nullptr;
    Text* nextLvTxt = nullptr;
    Image* fillerImg = nullptr;        // a filled image; its fill fraction shows the progress
    std::vector<Image*> bgs;
    Image* curLvBoxBg = nullptr;
    Image* nextLvBoxBg = nullptr;

    // Texts and filler from curLv, nextLv and curExp.
    void UpdateInfo();
    // Stores the new experience at once; the filler follows one point per frame.
    void AddExp(int exp);

    int GetCurLv() const { return curLv; }
    int GetNextLv() const { return nextLv; }
    int GetCurExp() const { return curExp; }

protected:
    void OnEnable() override;

private:
    Task FillTask(int fromExp, int toExp);
    void LevelUp();

    int curLv = 1;
    int nextLv = 2;
    int curExp = 0;
    // The store could not say the level or its experience: the bar shows defaults and stores
    // nothing, so they never overwrite the real values.
    bool storeUnread = false;
};
