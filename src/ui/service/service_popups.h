#pragma once
#include <string>

#include "platform/core/object.h"
#include "ui/generic_popup.h"

namespace portolan {

class Slider;
class MyButton;
class Text;

/// Fuel and hull are bought the same way: as many whole units as the coins allow, up to full.
/// The two popups differ only in what they read, what they restore and the unit price.
class ConsumableServicePopup : public GenericPopup {
public:
    int totalPrice = 0;
    /// Units the press would buy now.
    int units = 0;
    /// The bar's shown value, 0 ... 1.
    float sliderValDefault = 0;
    float animateSliderTime = 1.0f;
    Ref<Slider> bar;
    Ref<MyButton> serviceButton;
    Ref<Text> serviceText, valueText, actionText, yourCoinsText, priceText, totalMoneyText;

    void Start() override;
    void Update() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    void Refresh(bool animate);
    /// Whole units missing from full.
    int Missing() const;

protected:
    virtual int PricePerUnit() const = 0;
    virtual float Current() const = 0;
    virtual float Maximum() const = 0;
    virtual void Restore(int count) = 0;
    virtual const char* ButtonName() const = 0;
    virtual const char* ValueTextId() const = 0;
    virtual const char* ActionTextId() const = 0;
    virtual const char* ServiceTextId() const = 0;

private:
    void OpenCoinShop();
    float target_ = 0;
    bool animating_ = false;
};

class RefuelPopup : public ConsumableServicePopup {
public:
    int pricePerFuel = 80;
    static void RegisterTemplate();

protected:
    int PricePerUnit() const override { return pricePerFuel; }
    float Current() const override;
    float Maximum() const override;
    void Restore(int count) override;
    const char* ButtonName() const override { return "RefuelButton"; }
    const char* ValueTextId() const override { return "Fuel"; }
    const char* ActionTextId() const override { return "Refill"; }
    const char* ServiceTextId() const override { return "Fuel"; }
};

class RepairPopup : public ConsumableServicePopup {
public:
    int pricePerDamage = 5000;
    static void RegisterTemplate();

protected:
    int PricePerUnit() const override { return pricePerDamage; }
    float Current() const override;
    float Maximum() const override;
    void Restore(int count) override;
    const char* ButtonName() const override { return "RepairButton"; }
    const char* ValueTextId() const override { return "Damage"; }
    const char* ActionTextId() const override { return "Repair"; }
    const char* ServiceTextId() const override { return "Repair"; }
};

/// Registers the refuel, repair, rescue and speed-boost popups' templates.
void RegisterServicePopupTemplates();

class AssetsLoaderManager;
/// Sends the player to the coin (or credit) shop: it opens without parent, so it replaces the
/// asking popup and its return re-opens that one. Logs `who` and the reason when the shop is not
/// part of this build.
void OpenShopFrom(AssetsLoaderManager* loader, const std::string& who, bool credits);

} // namespace portolan

namespace portolan {

/// Rescue for a stranded ship: pay 50,000 coins or watch a video.
class SOSPopup : public GenericPopup {
public:
    int sosPrice = 50000;
    bool videoRewardWasSeen = false;
    Ref<MyButton> videoRewardButton;
    Ref<Text> sosText, infoText, rescueText, yourCoinsText, priceToRescueText, totalMoneyText, videoRewardText,
        videoRewardRescueText;

    void Awake() override;
    void Start() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    /// The rescue video was watched; a repeated callback rescues nothing more.
    void VideoRewardWasSeen();

    static void RegisterTemplate();
};

} // namespace portolan
