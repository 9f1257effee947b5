// The bridge to the native Android layer: channel and age queries, advert notifications,
// service requests and rewarded videos. In test mode (isTest) and off Android without a native
// layer nothing is called and the queries answer fixed or cached values. A native query that
// fails (missing method, Java exception) leaves its cached value and answers it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/NativeBridge.h"
#include "runtime/core/Script.h"

namespace nursery {

class Constant : public rt::Script {
  public:
    static rt::Handle<Constant> instance;  // the shared bridge
    bool isTest = true;
    int nStatus = 0;
    bool bAdProj = true;
    bool bReward = true;
    int nPlan = 0;
    std::string sChannel = "xiaomi";
    int nAge = 8;
    std::vector<std::function<void()>> rewardEvent;  // callback of the latest openVideo

    // The shared bridge; when no scene supplied one, a persistent one is made (test mode
    // unless --channel was given or the game is an installed release).
    static Constant* Get();

    // The native layer used outside test mode (the JNI bridge on Android, the desktop
    // stand-in with --channel); nullptr: queries answer the cached values.
    static void SetNativeLayer(std::unique_ptr<NativeBridge> layer);
    static NativeBridge* NativeLayer();

    void Awake() override;
    void OnDestroy() override;

    std::string getChannel();
    int getAge();
    bool getReward();
    int getStatus();
    bool getAdProj();
    int getPlan();

    void exit();
    void moreGame();
    void clickAge();
    void clickYS();
    void changeState(int num);
    void openVideo(std::function<void()> call);
    void showTip(const std::string& s);
    void wuchu();
    void openNativeIcon();
    void closeNativeIcon();

    static void Reflect(rt::ClassBuilder<Constant>& b);

  private:
    NativeBridge* Native() const;  // nullptr in test mode or without a native layer
    // what the queries ask: nullptr where the desktop release answers from the cache
    NativeBridge* QueryLayer() const;
    bool ownAnswers_ = false;  // an installed desktop release: the cache holds its answers
};

}  // namespace nursery
