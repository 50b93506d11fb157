#pragma once

#include "Platform/Core/Component.h"

/// Chapter two's flags for the life of one game scene; never stored, so a reloaded scene
/// starts them false again.
class MidChapterSaveStorage : public mg::Component {
    MG_COMPONENT(MidChapterSaveStorage)
public:
    void Visit(mg::FieldVisitor& v) override;

    bool HasOpenedFarCorridor = false;
    bool HasOpenedSecondCodeDoor = false;
};
