#pragma once

// Every action kind and easing, for code that builds action chains.
#include "engine/actions/Action.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/LookActions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/actions/TransformActions.h"
