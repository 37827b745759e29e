#pragma once

// The reactive streams in one include: streams and operators, subjects, reactive properties,
// progress notifiers and lifetime binding.
#include "platform/AddTo.h"
#include "platform/Observable.h"
#include "platform/ProgressNotifier.h"
#include "platform/ReactiveProperty.h"
#include "platform/Subject.h"
#include "platform/Unit.h"
