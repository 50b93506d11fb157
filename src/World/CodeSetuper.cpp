/*
 * On start, hands the generator's code to the lock as its password, giving the same text for both
 * arguments of LocalizatedText; if either reference is empty, the lock is left as it was.
 */
#include "World/CodeSetuper.h"

#include "Platform/SceneData/FieldVisitor.h"
#include "World/CodeLock.h"
#include "World/NumbericCodeGenerator.h"

void CodeSetuper::Visit(mg::FieldVisitor& v) {
    v("lockToSetTo", lockToSetTo);
    v("generator", generator);
}

void CodeSetuper::Start() {
    auto* lock = lockToSetTo.Get();
    auto* gen = generator.Get();
    if (!lock || !gen) return;
    lock->SetPassword(LocalizatedText(gen->GeneratedCode(), gen->GeneratedCode()));
}
