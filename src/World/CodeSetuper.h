#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

class CodeLock;
class NumbericCodeGenerator;

/// Sets the drawn code as the keypad's password.
class CodeSetuper : public mg::Component {
    MG_COMPONENT(CodeSetuper)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Start() override;

    mg::Ref<CodeLock> lockToSetTo;
    mg::Ref<NumbericCodeGenerator> generator;
};
