#pragma once

// The reactive streams in one include: streams and operators, subjects, reactive properties,
// progress notifiers and lifetime binding.
#include "platform/reactive/AddTo.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/ProgressNotifier.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/reactive/Subject.h"
#include "platform/reactive/Unit.h"
