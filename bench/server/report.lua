-- SPDX-License-Identifier: MIT
-- wrk: authorised score reports, each request from the next of many
-- players, each with a score of its own.
local dir = os.getenv("POPQUIZ_BENCH_LUA_DIR")
local players = dofile(dir .. "/players.lua")
local requests, at, threads = {}, 0, 0

function setup(thread)
  thread:set("index", threads)
  threads = threads + 1
end

function init(args)
  math.randomseed(1000 + index)
  requests = players.load(args[1], index, function(secret)
    return wrk.format("PUT", "/v1/boards/popquiz_gold/scores/me",
      { ["Authorization"] = "Bearer " .. secret, ["Content-Type"] = "application/json" },
      '{"score": ' .. math.random(0, 100000) .. '}')
  end)
end

function request()
  at = at % #requests + 1
  return requests[at]
end

done = dofile(dir .. "/summary.lua")
