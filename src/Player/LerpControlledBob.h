#pragma once

#include "Platform/Core/Routine.h"

namespace mg {
class FieldVisitor;
}

/// The dip of the head on landing: down by BobAmount and back up, each half in BobDuration.
class LerpControlledBob {
public:
    void Visit(mg::FieldVisitor& v);

    /// How far the head is below its rest height now.
    float Offset() const { return _offset; }
    /// Run it on the owning component.
    mg::Routine DoBobCycle();

    float BobDuration = 0.15f;
    float BobAmount = 0.08f;

private:
    float _offset = 0.f;
};
