/*
 * Turns control positions into fractions of the canvas and back, and keeps them as text in the
 * preferences under a key made from the screen's aspect. Loading runs KeyFor, then Parse, and
 * Apply turns the fractions into canvas units for each placement. Saving goes the other way, from
 * Capture through Format. The class holds no state, so callers pass the screen size and the root
 * rectangle each time.
 */
#include "UI/TouchLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/UISystem.h"

// 1920x1080 and 1280x720 both give 1.78 and so share one layout. A height of zero or less gives
// aspect 0.
std::string TouchLayout::KeyFor(const mg::Vector2& screenSize) {
    float aspect = screenSize.y > 0.f ? screenSize.x / screenSize.y : 0.f;
    char buf[32];
    std::snprintf(buf, sizeof buf, "TouchLayout%.2f", std::round(aspect * 100.f) / 100.f);
    return buf;
}

TouchLayout::Places TouchLayout::Load(const mg::Vector2& screenSize) {
    std::string key = KeyFor(screenSize);
    if (!mg::Preferences::HasKey(key)) return {};
    return Parse(mg::Preferences::GetString(key));
}

void TouchLayout::Save(const mg::Vector2& screenSize, const Places& places) {
    mg::Preferences::SetString(KeyFor(screenSize), Format(places));
}

void TouchLayout::Reset(const mg::Vector2& screenSize) {
    mg::Preferences::DeleteKey(KeyFor(screenSize));
}

void TouchLayout::Apply(const Places& places, std::vector<TouchControlPlacement>& controls,
                        const mg::Rect& root) {
    for (TouchControlPlacement& c : controls) {
        // Controls absent from `places` must return to the authored layout, even if an earlier
        // call moved them.
        c.Restore();
        auto it = places.find(c.name());
        if (it == places.end()) continue;
        // A stored size of 0.2 on a root 1080 high gives 216. The shorter side of the root caps
        // it.
        float size = std::min(it->second.size * root.height, std::min(root.width, root.height));
        mg::Vector2 centre{root.x + it->second.centre.x * root.width,
                           root.y + it->second.centre.y * root.height};
        c.Place(centre, size);
        // The width is known only once the control has its new size, so it is placed first,
        // measured, then placed again at the corrected centre.
        mg::Rect inside = KeepInside(c.CurrentRect(), root);
        c.Place(inside.center(), size);
    }
}

TouchLayout::Places TouchLayout::Capture(const std::vector<TouchControlPlacement>& controls,
                                         const mg::Rect& root) {
    Places out;
    // An empty root would make the divisions below meaningless, so the layout stays empty.
    if (root.width <= 0.f || root.height <= 0.f) return out;
    for (const TouchControlPlacement& c : controls) {
        if (!c.movable()) continue;
        mg::Rect r = c.CurrentRect();
        mg::Vector2 centre = r.center();
        out[c.name()] = {{(centre.x - root.x) / root.width, (centre.y - root.y) / root.height},
                         r.height / root.height};
    }
    return out;
}

mg::Rect TouchLayout::KeepInside(const mg::Rect& r, const mg::Rect& root) {
    mg::Rect out = r;
    // With a root from 0 to 1920, a rectangle 200 wide at 1800 moves to 1720. The max keeps the
    // clamp's upper bound from falling below its lower one, so a rectangle wider than the root
    // lines up with its left edge.
    out.x = std::clamp(r.x, root.x, std::max(root.x, root.x + root.width - r.width));
    out.y = std::clamp(r.y, root.y, std::max(root.y, root.y + root.height - r.height));
    return out;
}

mg::Rect TouchLayout::RootRect(const mg::GameObject& object) {
    mg::UISystem* ui = mg::UISystem::Current();
    mg::Canvas* canvas = mg::UISystem::RootCanvas(object);
    if (!ui || !canvas) return {};
    return canvas->RootRect(ui->screenSize());
}

std::string TouchLayout::Format(const Places& places) {
    std::string out;
    for (const auto& [name, p] : places) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.4f,%.4f,%.4f", p.centre.x, p.centre.y, p.size);
        if (!out.empty()) out += ';';
        out += name + '=' + buf;
    }
    return out;
}

TouchLayout::Places TouchLayout::Parse(const std::string& text) {
    Places out;
    std::istringstream in(text);
    std::string entry;
    while (std::getline(in, entry, ';')) {
        if (entry.empty()) continue;
        auto eq = entry.find('=');
        Place p;
        char tail = 0;
        // The extra %c detects trailing text: "0.5,0.5,0.2x" yields four fields instead of three
        // and is refused. The name before '=' must not be empty.
        bool ok = eq != std::string::npos && eq > 0 &&
                  std::sscanf(entry.c_str() + eq + 1, "%f,%f,%f%c", &p.centre.x, &p.centre.y, &p.size,
                              &tail) == 3 &&
                  std::isfinite(p.centre.x) && std::isfinite(p.centre.y) && std::isfinite(p.size) &&
                  p.size > 0.f;
        if (!ok) {
            mg::Log::Warning("Touch layout entry '" + entry +
                             "' cannot be read; that control keeps its place");
            continue;
        }
        // If a name appears twice, the later entry wins.
        out[entry.substr(0, eq)] = p;
    }
    return out;
}
