#pragma once

/** The statements of its tables on the default connection; it holds no data. */
class ExecutionDao
{
};
