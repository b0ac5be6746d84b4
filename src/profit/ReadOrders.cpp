#include "profit/ReadOrders.h"
