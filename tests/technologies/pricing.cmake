kavro_test(tst_row_prices SOURCES pricing/tst_row_prices.cpp LIBS kavro_pricing)
