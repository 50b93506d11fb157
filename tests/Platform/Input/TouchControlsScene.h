#pragma once

#include <nlohmann/json.hpp>

#include "Platform/SceneData/FieldVisitor.h"

namespace mgtest {

// The play screen's controls on a 1280 x 720 canvas (one canvas unit = one pixel at 1280 x 720):
// the stick is the square 100..300 (centre 200, 200), the look area the right half, a button sits
// at the top left (50..150, 600..700), and the rest of the screen is the world.
inline mg::Json TouchControlsScene(float sensitivity = 1.f) {
    mg::Json scene = mg::Json::parse(R"({"objects":[
        {"name":"Canvas","components":[{"type":"Canvas","referenceResolution":[1280,720]}],"children":[
            {"name":"Look","components":[
                {"type":"RectTransform","anchorMin":[0.5,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
                {"type":"Image","color":[1,1,1,0]},{"type":"TouchDragArea"}]},
            {"name":"Stick","components":[
                {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                 "anchoredPosition":[100,100],"sizeDelta":[200,200]},
                {"type":"Image"},{"type":"OnScreenJoystick","_deadZone":0.1,"_handle":"Canvas/Stick/Knob"}],
             "children":[{"name":"Knob","components":[{"type":"RectTransform","sizeDelta":[80,80]},
                                                     {"type":"Image","raycastTarget":false}]}]},
            {"name":"Lamp","components":[
                {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                 "anchoredPosition":[50,600],"sizeDelta":[100,100]},
                {"type":"Image"},{"type":"Button"}]}]}]})");
    scene["objects"][0]["children"][0]["components"][2]["_sensitivity"] = sensitivity;
    return scene;
}

}  // namespace mgtest
