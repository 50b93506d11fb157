/*
 * Hands the interface's component classes to a registry supplied by the caller, one Register call
 * per class. The class is given only as a template argument, so its header is included above and
 * no instance is passed. A component added to this list needs both its include and its Register
 * line.
 */
#include "UI/UIComponents.h"

#include "Platform/SceneData/ComponentRegistry.h"
#include "UI/BookReadUIController.h"
#include "UI/CaptionView.h"
#include "UI/EffectUIController.h"
#include "UI/ExitPopup.h"
#include "UI/GameOverScreenUIController.h"
#include "UI/GameScreenUIController.h"
#include "UI/InventoryItem.h"
#include "UI/InventoryUIController.h"
#include "UI/ItemDescriptionUIController.h"
#include "UI/NoteUIController.h"
#include "UI/OptionsUIController.h"
#include "UI/Pointer.h"
#include "UI/PointersController.h"
#include "UI/ResumePopup.h"
#include "UI/StateButton.h"
#include "UI/TaskHelpBadge.h"
#include "UI/TaskUIController.h"
#include "UI/TouchLayoutApplier.h"
#include "UI/TouchLayoutEditorUIController.h"
#include "UI/TouchLayoutHandle.h"
#include "UI/UIController.h"
#include "UI/WinScreenUIController.h"

// The registry is borrowed for the duration of the call and no reference to it is kept. Calling
// this again hands over the same types a second time.
void RegisterUIComponents(mg::ComponentRegistry& r) {
    r.Register<UIController>();
    r.Register<StateButton>();
    r.Register<PointersController>();
    r.Register<Pointer>();
    r.Register<InventoryUIController>();
    r.Register<InventoryItem>();
    r.Register<ItemDescriptionUIController>();
    r.Register<NoteUIController>();
    r.Register<BookReadUIController>();
    r.Register<TaskUIController>();
    r.Register<TaskHelpBadge>();
    r.Register<GameScreenUIController>();
    r.Register<EffectUIController>();
    r.Register<GameOverScreenUIController>();
    r.Register<CaptionView>();
    r.Register<WinScreenUIController>();
    r.Register<ResumePopup>();
    r.Register<ExitPopup>();
    r.Register<OptionsUIController>();
    r.Register<TouchLayoutApplier>();
    r.Register<TouchLayoutEditorUIController>();
    r.Register<TouchLayoutHandle>();
}
