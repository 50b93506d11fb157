#pragma once

#include <string>
#include <vector>

namespace mg {
class FieldVisitor;
}

/// One frame-by-frame animation: sprite paths shown at FPS after a delay.
class SpriteAnimation {
public:
    void Visit(mg::FieldVisitor& v);

    std::string Name;
    std::vector<std::string> Frames;
    int FPS = 30;
    float Delay = 0.f;
    bool Loop = true;
};
