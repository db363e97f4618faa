#pragma once
// TipInfo: one tip of the main screen's tip column, the base of the gift and
// hint tips. The tip groups (TipMgr) announce a tip with ShowTip; the column
// shows a button for it and, when pressed, opens the tip's window.
//
//   TipType ....... Guide (a hint at a feature) or Gift (cash gift, chest)
//   TipInfo ....... the base: usable flag and the operations every tip has
//   TipGiftInfo ... a gift tip and its row of the gift table
#include <cstdint>
#include <string>

class RefTipGift;

enum class TipType : int32_t { Guide = 0, Gift = 1 };

class TipInfo {
public:
    virtual ~TipInfo() = default;

    TipType tipType = TipType::Guide;
    bool canUse = true;

    void Init(TipType type) { tipType = type; }

    virtual void Use() { canUse = false; }
    virtual void Recycle() { canUse = true; }
    virtual void m_Update() {}
    virtual void Reset() { canUse = true; }
    // The sprite of the tip's button (isBtnIcon) or window, from the "UI" atlas.
    virtual std::string GetIconStr(bool isBtnIcon, int factoryID) const;
    virtual bool IsCanReset() const { return false; }
    virtual bool IsShowTip() const { return canUse; }
    // The tip's button was pressed.
    virtual void Click() {}

    // "{key}_{id}": the store key of one tip's saved value.
    static std::string GetSaveKey(const std::string& key, int id) { return key + "_" + std::to_string(id); }
};

// A cash gift or a treasure chest. The gift group that owns it, and what
// recycling it gives back to that group, come with the tip groups.
class TipGiftInfo : public TipInfo {
public:
    explicit TipGiftInfo(const RefTipGift* row) : refTipGift(row) { Init(TipType::Gift); }

    const RefTipGift* refTipGift = nullptr;

    // A gift stays usable.
    void Use() override {}
    // "Upgrade_Treasure" for a chest in a crane dock, "chest_16" for every other gift.
    std::string GetIconStr(bool isBtnIcon, int factoryID) const override;
};
