/*
 * Lays out canvas trees into a list of screen rectangles and hit-tests against that same list, so
 * a press lands on what is drawn on top. CollectDrawList walks down from each root canvas,
 * RaycastAt reads the result backwards, and HandlerFor climbs from the graphic hit to a component
 * that handles pointers. PointerDown keeps that handler in _pointers under the pointer's id; moves
 * and the release then go to it until PointerUp removes the entry. Layout depends on _screen, so
 * its size must be set before positions are meaningful.
 */
#include "Platform/UI/UISystem.h"

#include <algorithm>
#include <functional>

#include "Platform/Core/Engine.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"

namespace mg {
namespace {

// True when an enabled group here has blocksRaycasts off, which rules the graphic out as a hit and
// lets the pointer through to whatever lies behind.
bool Blocked(const GameObject& g) {
    for (auto* group : g.GetComponents<CanvasGroup>())
        if (group->enabled() && !group->blocksRaycasts) return true;
    return false;
}

// Disabled groups count as 1. The walk multiplies this into the alpha from above, so a 0.5 group
// inside another 0.5 group draws at 0.25.
float CanvasGroupAlpha(const GameObject& g) {
    float a = 1.f;
    for (auto* group : g.GetComponents<CanvasGroup>())
        if (group->enabled()) a *= group->alpha;
    return a;
}

}  // namespace

UISystem* UISystem::Current() {
    return Engine::Current() ? Engine::Current()->GetSystem<UISystem>() : nullptr;
}

std::vector<UISystem::DrawItem> UISystem::CollectDrawList() const {
    std::vector<DrawItem> items;
    Engine* e = Engine::Current();
    if (!e) return items;
    std::vector<Canvas*> roots;
    for (Canvas* c : e->FindAll<Canvas>()) {
        // The search starts at the parent so that a canvas is not taken as nested in itself.
        Transform* p = c->transform().parent();
        if (p && p->gameObject().GetComponentInParent<Canvas>()) continue;  // nested: drawn with its root
        roots.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which FindAll gave them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : roots) {
        float scale = canvas->ScaleFactor(_screen);
        // Depth first, with an object's own graphics added before its children's, so children are
        // drawn over their parent and later siblings over earlier ones. An inactive object ends
        // the walk for its whole subtree.
        std::function<void(GameObject&, const Rect&, float)> walk = [&](GameObject& g, const Rect& parentRect,
                                                                        float alpha) {
            if (!g.activeInHierarchy()) return;
            // An object without a RectTransform passes its parent's rectangle on to its children.
            // The root canvas is exempt from Compute because it already starts with RootRect.
            Rect r = parentRect;
            if (auto* rt = g.GetComponent<RectTransform>(); rt && &g != &canvas->gameObject())
                r = rt->Compute(parentRect);
            float a = alpha * CanvasGroupAlpha(g);
            for (auto* graphic : g.GetComponents<Graphic>()) {
                if (!graphic->enabled()) continue;
                // Layout stays in canvas units and only the output is scaled: at scale 2, a
                // rectangle 10,20,30,40 becomes 20,40,60,80.
                items.push_back(
                    {graphic, Rect{r.x * scale, r.y * scale, r.width * scale, r.height * scale}, a});
            }
            for (Transform* child : g.transform().children())
                walk(child->gameObject(), r, a);
        };
        walk(canvas->gameObject(), canvas->RootRect(_screen), 1.f);
    }
    return items;
}

Canvas* UISystem::RootCanvas(const GameObject& object) {
    Canvas* root = nullptr;
    // Keeps overwriting the result while climbing, so the last canvas found is the outermost.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

float UISystem::CanvasScaleFor(const GameObject& object) const {
    Canvas* root = RootCanvas(object);
    return root ? root->ScaleFactor(_screen) : 1.f;
}

Rect UISystem::ScreenRect(const GameObject& object) const {
    // Lay out from the root canvas down the chain.
    Canvas* canvas = RootCanvas(object);
    if (!canvas) return {};
    std::vector<const GameObject*> chain;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (&t->gameObject() == &canvas->gameObject()) break;
    }
    Rect r = canvas->RootRect(_screen);
    // The chain was gathered from the object upwards; reading it in reverse gives each Compute the
    // finished rectangle of its parent.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (*it == &canvas->gameObject()) continue;
        if (auto* rt = (*it)->GetComponent<RectTransform>()) r = rt->Compute(r);
    }
    float s = canvas->ScaleFactor(_screen);
    return Rect{r.x * s, r.y * s, r.width * s, r.height * s};
}

Graphic* UISystem::RaycastAt(const Vector2& p) const {
    auto items = CollectDrawList();
    // Last drawn is topmost, so the search runs from the end.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget || !it->screenRect.Contains(p)) continue;
        bool blocked = false;
        // One such group on the graphic's object or any ancestor is enough to skip it, and the
        // search goes on with the graphics beneath.
        for (const Transform* t = &g->transform(); t && !blocked; t = t->parent())
            blocked = Blocked(t->gameObject());
        if (!blocked) return g;
    }
    return nullptr;
}

Component* UISystem::HandlerFor(Graphic& hit) const {
    for (Transform* t = &hit.transform(); t; t = t->parent()) {
        // The first enabled handler wins even if it refuses input; a refused press is not offered
        // to ancestors.
        for (auto& c : t->gameObject().components()) {
            if (!c->enabled() || c->IsDestroyRequested()) continue;
            if (dynamic_cast<PointerHandler*>(c.get())) return c.get();
        }
    }
    return nullptr;
}

Component* UISystem::HandlerAt(const Vector2& p) const {
    Graphic* hit = RaycastAt(p);
    return hit ? HandlerFor(*hit) : nullptr;
}

void UISystem::PointerDown(int id, const Vector2& position) {
    Pointer ptr;
    ptr.pressPosition = position;
    ptr.last = position;
    Component* handler = HandlerAt(position);
    auto* h = dynamic_cast<PointerHandler*>(handler);
    if (h && h->AcceptsPointer()) {
        ptr.handler.Reset(handler);
        h->OnPointerDown(PointerEvent{id, position, position, {0.f, 0.f}});
    }
    // Recorded even without a handler; later moves and the release then find the entry but call
    // nothing. A second press with the same id replaces the first.
    _pointers[id] = ptr;
}

void UISystem::PointerMove(int id, const Vector2& position) {
    auto it = _pointers.find(id);
    if (it == _pointers.end()) return;
    Vector2 delta = position - it->second.last;
    it->second.last = position;
    // Drags go to the handler that took the press, wherever the pointer is now, which lets a
    // slider follow a finger that has left it.
    if (auto* c = it->second.handler.Get())
        if (auto* h = dynamic_cast<PointerHandler*>(c))
            h->OnDrag(PointerEvent{id, position, it->second.pressPosition, delta});
}

void UISystem::PointerUp(int id, const Vector2& position) {
    auto it = _pointers.find(id);
    if (it == _pointers.end()) return;
    Pointer ptr = it->second;
    // Copied and erased before any handler runs, so a callback that changes _pointers cannot
    // disturb this release.
    _pointers.erase(it);
    Component* pressed = ptr.handler.Get();
    auto* h = dynamic_cast<PointerHandler*>(pressed);
    if (!h) return;
    PointerEvent e{id, position, ptr.pressPosition, position - ptr.last};
    h->OnPointerUp(e);
    // OnPointerUp may destroy the widget, so the Ref is read again before h is used. A click also
    // needs the release to hit the same handler and that handler to still accept input.
    if (ptr.handler.Get() && HandlerAt(position) == pressed && h->AcceptsPointer()) h->OnPointerClick(e);
}

void UISystem::Tap(const Vector2& position, int id) {
    PointerDown(id, position);
    PointerUp(id, position);
}

Component* UISystem::PressWidget(const GameObject& object) {
    Rect r = ScreenRect(object);
    if (r.width <= 0.f || r.height <= 0.f) return nullptr;
    Vector2 c = r.center();
    Component* handler = HandlerAt(c);
    auto* h = dynamic_cast<PointerHandler*>(handler);
    // Read before the tap, because the click itself may switch the widget off.
    bool accepts = h && h->AcceptsPointer();
    Ref<Component> keep(handler);
    Tap(c);
    // The Ref makes this null if the tap destroyed the handler.
    return accepts ? keep.Get() : nullptr;
}

// Presses that never had a handler are dropped as well; those on surviving widgets carry on.
void UISystem::OnSceneUnloading(Scene&) {
    // Drop presses whose widgets are going away; Refs would read empty anyway.
    std::erase_if(_pointers, [](auto& p) { return !p.second.handler.Get(); });
}

}  // namespace mg
