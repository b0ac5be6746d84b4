#include "profit/Valuation.h"
