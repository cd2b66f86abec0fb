#include "game/content/tuning.h"

namespace sv {

namespace {

LevelLoaderTuning ReadLevelLoader(const JsonReader& section) {
  section.ExpectOnlyFields({"transitionTime"});
  LevelLoaderTuning t;
  t.transitionTime =
      section.OptionalFloat("transitionTime", t.transitionTime, NumberLimits::AtLeast(0));
  return t;
}

PlayerControllerTuning ReadPlayerController(const JsonReader& section) {
  section.ExpectOnlyFields({"invincibilityTransparency"});
  PlayerControllerTuning t;
  t.invincibilityTransparency = section.OptionalFloat(
      "invincibilityTransparency", t.invincibilityTransparency, NumberLimits::Between(0, 1));
  return t;
}

PlayerShipTuning ReadPlayerShip(const JsonReader& section) {
  section.ExpectOnlyFields({"sprite", "startPosition", "engineFlameSprite"});
  PlayerShipTuning t;
  t.sprite = section.RequireString("sprite");
  t.startPosition = section.RequireVec2("startPosition");
  t.engineFlameSprite = section.RequireString("engineFlameSprite");
  return t;
}

CameraTuning ReadCamera(const JsonReader& section) {
  section.ExpectOnlyFields({"orthographicSize"});
  CameraTuning t;
  t.orthographicSize = section.RequireFloat("orthographicSize", NumberLimits::Positive());
  return t;
}

AdMediationManagerTuning ReadAdMediationManager(const JsonReader& section) {
  section.ExpectOnlyFields({"isTesting", "adMinTimeDelay"});
  AdMediationManagerTuning t;
  t.isTesting = section.OptionalBool("isTesting", t.isTesting);
  t.adMinTimeDelay = section.RequireFloat("adMinTimeDelay", NumberLimits::AtLeast(0));
  return t;
}

ExtraLifePopupTuning ReadExtraLifePopup(const JsonReader& section) {
  section.ExpectOnlyFields({"PopupTime"});
  ExtraLifePopupTuning t;
  t.PopupTime = section.RequireFloat("PopupTime", NumberLimits::Positive());
  return t;
}

RankupSystemTuning ReadRankupSystem(const JsonReader& section) {
  section.ExpectOnlyFields({"startDelay"});
  RankupSystemTuning t;
  t.startDelay = section.OptionalFloat("startDelay", t.startDelay, NumberLimits::AtLeast(0));
  return t;
}

}  // namespace

Tuning LoadTuning(const JsonDocument& document) {
  JsonReader root = document.Root();
  root.ExpectOnlyFields({"levelLoader", "playerController", "playerShip", "camera",
                         "adMediationManager", "extraLifePopup", "rankupSystem"});
  Tuning tuning;
  tuning.levelLoader = ReadLevelLoader(root.RequireObject("levelLoader"));
  tuning.playerController = ReadPlayerController(root.RequireObject("playerController"));
  tuning.playerShip = ReadPlayerShip(root.RequireObject("playerShip"));
  tuning.camera = ReadCamera(root.RequireObject("camera"));
  tuning.adMediationManager = ReadAdMediationManager(root.RequireObject("adMediationManager"));
  tuning.extraLifePopup = ReadExtraLifePopup(root.RequireObject("extraLifePopup"));
  tuning.rankupSystem = ReadRankupSystem(root.RequireObject("rankupSystem"));
  return tuning;
}

Tuning LoadTuning(const ContentDir& dir) {
  return LoadTuning(dir.Load(kTuningFile));
}

}  // namespace sv
