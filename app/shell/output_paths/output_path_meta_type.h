#pragma once

// An output path travels in Qt signals and QVariants as a value.

#include <QMetaType>

#include "vesk_core/change_log.h"

Q_DECLARE_METATYPE(CL::OutputPath)
