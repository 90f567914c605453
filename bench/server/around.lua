-- SPDX-License-Identifier: MIT
-- wrk: a player's place on the board with AROUND rows either side (the
-- environment's POPQUIZ_BENCH_AROUND, default 5), for many players in turn.
local dir = os.getenv("POPQUIZ_BENCH_LUA_DIR")
local players = dofile(dir .. "/players.lua")
local path = "/v1/boards/popquiz_gold/scores/me?around=" .. (os.getenv("POPQUIZ_BENCH_AROUND") or "5")
local requests, at, threads = {}, 0, 0

function setup(thread)
  thread:set("index", threads)
  threads = threads + 1
end

function init(args)
  requests = players.load(args[1], index, function(secret)
    return wrk.format("GET", path, { ["Authorization"] = "Bearer " .. secret })
  end)
end

function request()
  at = at % #requests + 1
  return requests[at]
end

done = dofile(dir .. "/summary.lua")
