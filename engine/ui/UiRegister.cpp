// The UI's entries in the reflection registry.
#include "engine/data/Reflection.h"
#include "engine/ui/Ui.h"

namespace engine {

// Gives the reflection registry the UI's enums and component classes under fixed text names. Enums
// come first, each as a list of name and number pairs, then the components by name alone. The
// entries exist only once RegisterUiTypes has been called.
void RegisterUiTypes() {
    RegisterEnum<CanvasScaleMode>("CanvasScaleMode", {{"Fit", 0}, {"MatchWidth", 1}, {"MatchHeight", 2}});
    RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    RegisterEnum<FillOrigin>("FillOrigin", {{"Left", 0}, {"Right", 1}, {"Bottom", 2}, {"Top", 3}});
    // Numbered row by row from the top left, three to a row: MiddleRight is 5, so row 5 / 3 = 1
    // and column 5 % 3 = 2.
    RegisterEnum<TextAlignment>("TextAlignment", {{"UpperLeft", 0},
                                                  {"UpperCenter", 1},
                                                  {"UpperRight", 2},
                                                  {"MiddleLeft", 3},
                                                  {"MiddleCenter", 4},
                                                  {"MiddleRight", 5},
                                                  {"LowerLeft", 6},
                                                  {"LowerCenter", 7},
                                                  {"LowerRight", 8}});
    RegisterEnum<ButtonTransition>("ButtonTransition", {{"None", 0}, {"Scale", 1}, {"ColorTint", 2}});
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<RectNode>("RectNode");
    RegisterComponent<Image>("Image");
    RegisterComponent<Text>("Text");
    RegisterComponent<Button>("Button");
    RegisterComponent<CanvasGroup>("CanvasGroup");
}

}  // namespace engine
