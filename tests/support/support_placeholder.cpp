// Placeholder: the benchmark helpers come with the driver.
