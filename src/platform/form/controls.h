#pragma once
// Every kind of control, for code that works with several.

#include "platform/form/check_box.h"
#include "platform/form/control.h"
#include "platform/form/edit.h"
#include "platform/form/float_animation.h"
#include "platform/form/image.h"
#include "platform/form/label.h"
#include "platform/form/list_box.h"
#include "platform/form/memo.h"
#include "platform/form/plot_grid.h"
#include "platform/form/string_grid.h"
#include "platform/form/time_edit.h"
