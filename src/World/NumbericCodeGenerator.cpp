#include "World/NumbericCodeGenerator.h"

#include "Platform/Core/Random.h"
#include "Platform/SceneData/FieldVisitor.h"

void NumbericCodeGenerator::Visit(mg::FieldVisitor& v) {
    v("numbersCount", numbersCount);
    v("_doorNumber", _doorNumber);
    v.State("generatedCode", generatedCode);
}

void NumbericCodeGenerator::Generate() {
    generatedCode.clear();
    // The upper bound is exclusive: 9 never comes up, as the printed notes expect.
    for (int i = 0; i < numbersCount; ++i)
        generatedCode += char('0' + mg::Random::Range(0, 9));
}
