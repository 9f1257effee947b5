// Opens and closes the pop-ups of a scene (each with its Menu script), fills the generic
// message pop-up, and on the first arrival at the home scene offers the rate or daily-reward
// pop-up. Sits on the scene's "Canvas".
#pragma once
#include <string>
#include <vector>

#include "popups/DailyRewards.h"
#include "popups/Menu.h"
#include "runtime/core/Script.h"
#include "runtime/ui/Canvas.h"

namespace nursery {

class MenuManager : public rt::Script {
  public:
    rt::Handle<Menu> currentMenu;
    rt::Handle<Menu> currentPopUpMenu;
    static std::string activeMenu;
    std::vector<rt::Handle<rt::GameObject>> disabledObjects;
    rt::Handle<rt::GameObject> ratePopUp;
    static bool bFirstLoadMainScene;
    rt::Handle<DailyRewards> dailyaReward;
    static bool bPopUpVisible;
    rt::Handle<rt::CanvasGroup> BlockAll;
    rt::Handle<rt::GameObject> PopUpSpecialOffer;

    // The manager of the loaded scenes (nullptr when none).
    static MenuManager* Current();

    void Start() override;

    void ShowPopUpMenu(rt::GameObject* menu);
    void ClosePopUpMenu(rt::GameObject* menu);
    void ClosePopUpMenuEsc(std::string menuName);
    rt::Routine HidePopUp(rt::Handle<rt::GameObject> menu);
    void ShowPopUpMessage(const std::string& messageTitleText, const std::string& messageText);
    void ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText);
    void ShowPopUpMessageTitleText(std::string messageTitleText);
    void ShowPopUpDialogTitleText(std::string dialogTitleText);
    void ShowPopUpMessageCustomMessageText(std::string messageText);
    void ShowPopUpDialogCustomMessageText(std::string dialogMessageText);
    void ShowMessage(std::string message);
    void EnableObject(rt::GameObject* go);
    void DisableObject(rt::GameObject* go);
    void LoadScene(std::string levelName);
    void LoadSceneAsync(std::string levelName);
    void btnClicked_PlaySound();
    void OpenPrivacyPolicyLink();
    rt::Routine DelayStartMainScene();

    static void Reflect(rt::ClassBuilder<MenuManager>& b);

  private:
    void Block(bool on);
    void SetTitle(const std::string& t);
    void SetMessage(const std::string& t);
    rt::GameObject* MessagePopUp();
};

}  // namespace nursery
