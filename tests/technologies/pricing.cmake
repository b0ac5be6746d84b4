kavro_test(tst_pricing SOURCES pricing/tst_pricing.cpp LIBS kavro_pricing)
