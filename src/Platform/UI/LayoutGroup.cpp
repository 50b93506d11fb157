/*
 * Places active children that have a RectTransform in a column from the top or a centred row,
 * changing only the axis it runs along.
 */
#include "Platform/UI/LayoutGroup.h"

#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/RectTransform.h"

namespace mg {

void LayoutGroup::Visit(FieldVisitor& v) {
    v("vertical", vertical);
    v("spacing", spacing);
}

void LayoutGroup::Arrange() {
    std::vector<RectTransform*> items;
    for (Transform* child : transform().children())
        if (child->gameObject().activeSelf())
            if (auto* r = child->gameObject().GetComponent<RectTransform>()) items.push_back(r);
    if (items.empty()) return;
    if (vertical) {
        float y = 0.f;
        for (RectTransform* r : items) {
            r->anchorMin.y = r->anchorMax.y = 1.f;
            r->pivot.y = 1.f;
            // Y grows upwards, so heights 40 and 30 with spacing 5 land at 0 and -45.
            r->anchoredPosition.y = -y;
            y += r->sizeDelta.y + spacing;
        }
        return;
    }
    // Starting at minus one spacing cancels the extra one the loop adds. Widths 100 and 50 with
    // spacing 10 total 160, so x starts at -80 and the centres fall at -30 and 55.
    float total = -spacing;
    for (RectTransform* r : items)
        total += r->sizeDelta.x + spacing;
    float x = -total * 0.5f;
    for (RectTransform* r : items) {
        r->anchorMin.x = r->anchorMax.x = 0.5f;
        r->pivot.x = 0.5f;
        r->anchoredPosition.x = x + r->sizeDelta.x * 0.5f;
        x += r->sizeDelta.x + spacing;
    }
}

}  // namespace mg
