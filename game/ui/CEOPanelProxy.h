#pragma once
// CEOPanelProxy: the CEO block of the main screen's left panel; its button
// opens the CEO window.
#include "engine/ui/Button.h"
#include "game/ui/Control.h"

class CEOPanelProxy : public ControlPanel {
public:
    using ControlPanel::ControlPanel;

    Control<engine::Button> btnCEO{this, "Ceo00/BtnCeo"};

    // Wires the button and shows the block.
    void SetData();
    // Unwires the button and hides the block.
    void ClearData();
};
