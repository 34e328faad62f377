// What a report says of a keyword file that failed: loaded, or written back
// tidied through its work file NAME.$$$.  A status is made About a keyword
// file with it (runtime/status.h).
#pragma once

#include "runtime/failure_advice.h"

namespace keyword_file {

runtime::AdviceTable KeywordFileAdvice();

}  // namespace keyword_file
