// A service button of the home scene (exit, privacy, age, more games, customer service,
// language, clear data, rewarded video): shows itself only on the channels and ages its kind
// applies to, and forwards its click to the native bridge or the language table. Exit, privacy,
// age and more games go to the bridge only once the grown-up's gate is passed.
#pragma once
#include "runtime/core/Script.h"

namespace nursery {

class ButtonMgr : public rt::Script {
  public:
    enum class BTN {
        REWARD = 0,
        MOREGAME = 2,
        YINSI = 3,
        KEFU = 4,
        EXIT = 5,
        AGE = 6,
        LANG = 7,
        AgeBt = 8,
        Clean = 9
    };
    BTN name = BTN::EXIT;

    void Start() override;
    void clickReward();
    void more();
    void clickYS();
    void exit();
    void ClickAge();
    void changeLang();
    void Clean();

    static void Reflect(rt::ClassBuilder<ButtonMgr>& b) {
        b.EnumField(
             "name", &ButtonMgr::name,
             {"REWARD", "", "MOREGAME", "YINSI", "KEFU", "EXIT", "AGE", "LANG", "AgeBt", "Clean"})
            .Method("clickReward", &ButtonMgr::clickReward)
            .Method("more", &ButtonMgr::more)
            .Method("clickYS", &ButtonMgr::clickYS)
            .Method("exit", &ButtonMgr::exit)
            .Method("ClickAge", &ButtonMgr::ClickAge)
            .Method("changeLang", &ButtonMgr::changeLang)
            .Method("Clean", &ButtonMgr::Clean);
    }
};

}  // namespace nursery
